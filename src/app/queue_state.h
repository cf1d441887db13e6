// The queue as the views may read it. The record is owned and written by
// queue_controller.cpp only (its invariants are stated there); everyone
// else reads it here, on the window's thread.
#pragma once

#include "run/queue.h"

#include <cstddef>
#include <optional>

extern const RunQueue& runQueue;

// While folders are being read: how many recordings were found so far.
std::optional<size_t> recordingsBeingRead();
