/*
 * Holds the one listener and calls it straight away with each change set; with no listener set,
 * changes are dropped.
 */
#include "app/changes.h"

namespace {

ChangeListener listening = nullptr;

} // namespace

void listenForChanges(ChangeListener listener)
{
    listening = listener;
}

void reflectChange(unsigned changes)
{
    if (listening != nullptr) {
        listening(changes);
    }
}
