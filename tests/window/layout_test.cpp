// The main window's layout as a user meets it: captions of every language
// whole, a window that grows, and a move to a screen of another DPI.
#include "app/main_window.h"
#include "app/controls.h"
#include "app/layout.h"
#include "app/queue_list.h"
#include "app/window_state.h"
#include "app/queue_controller.h"
#include "app/queue_list.h"
#include "support/config_scope.h"
#include "support/window_harness.h"
#include "text/catalogue.h"
#include "util/dpi.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Both corners of the control's screen rectangle are mapped into its parent's client coordinates;
// MapWindowPoints with a count of two treats the RECT as two POINTs.
RECT placeOf(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The result is indexed by ControlIndex, so all[CTL_LOG] is the log's place taken from
// mainState.controls.
std::array<RECT, CONTROL_COUNT> places()
{
    std::array<RECT, CONTROL_COUNT> all = {};
    for (int index = 0; index < CONTROL_COUNT; ++index) {
        all[index] = placeOf(mainState.controls[index]);
    }
    return all;
}

// GetDC returns a context with the default font, so the control's own WM_GETFONT font is selected
// before measuring. The previous object is put back before the context is released.
SIZE textSize(HWND control)
{
    const std::wstring text = windowText(control);
    HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size;
}

// Each test gets the open window from OpenWindowTest and a ConfigScope that lives as long as the
// test.
class Layout : public OpenWindowTest {
protected:
    ConfigScope config;
};

} // namespace

// Run at 96 DPI and, in a prefix of its own, at 144 DPI.
TEST_F(Layout, EveryCaptionIsWholeOnOneLineInEveryLanguage)
{
    // Margins are given at 96 DPI and passed through scaled with the window's own DPI, so the same
    // checks hold at 144 DPI.
    const unsigned dpi = dpiOf(window);
    // Each label's text ends before the control that follows it on its row.
    const std::pair<ControlIndex, ControlIndex> rows[] = {{CTL_INPUT_LABEL, CTL_INPUT},
        {CTL_OUTPUT_LABEL, CTL_OUTPUT}, {CTL_LABEL_LABEL, CTL_LABEL}, {CTL_SPEAKERS_LABEL, CTL_SPEAKERS}};
    // Each language is applied and the pending messages pumped, so the relayout has run before
    // anything is measured.
    for (LanguageIndex language = 0; language < LANGUAGE_COUNT; ++language) {
        SCOPED_TRACE(LANGUAGES[language].code);
        setUiLanguage(language);
        applyUiLanguage();
        pumpPending();
        RECT client;
        GetClientRect(window, &client);
        const std::array<RECT, CONTROL_COUNT> all = places();
        for (const CaptionRow& caption : CAPTION_TABLE) {
            SCOPED_TRACE(caption.control);
            const SIZE text = textSize(mainState.controls[caption.control]);
            const RECT& place = all[caption.control];
            const LONG width = place.right - place.left;
            // The check box needs the check mark's width, a 3-pixel gap and the text. Other
            // buttons need 8 pixels beyond the text. A static label only needs its text width,
            // because it wraps what does not fit.
            if (caption.control == CTL_CLIPS) {
                EXPECT_LE(systemMetric(SM_CXMENUCHECK, dpi) + scaled(3, dpi) + text.cx, width);
            } else if (className(mainState.controls[caption.control]) == L"Button") {
                EXPECT_LE(text.cx + scaled(8, dpi), width) << "with room on both sides";
            } else {
                EXPECT_LE(text.cx, width) << "a label wraps what does not fit";
            }
            // The control's height must also take the text's height, or part of a line would be
            // clipped.
            EXPECT_LE(text.cy, place.bottom - place.top);
        }
        // Each label's text must end at least 4 scaled pixels before the left edge of its field.
        for (const auto& [label, field] : rows) {
            EXPECT_LE(all[label].left + textSize(mainState.controls[label]).cx + scaled(4, dpi), all[field].left)
                << "the text does not touch its field";
        }
        // Every control must lie inside the client area, and each pair is tested once for overlap
        // by comparing only with later indexes.
        for (int index = 0; index < CONTROL_COUNT; ++index) {
            SCOPED_TRACE(index);
            EXPECT_GE(all[index].left, 0);
            EXPECT_LE(all[index].right, client.right);
            EXPECT_LE(all[index].bottom, client.bottom);
            for (int other = index + 1; other < CONTROL_COUNT; ++other) {
                RECT overlap;
                EXPECT_FALSE(IntersectRect(&overlap, &all[index], &all[other])) << "overlaps control " << other;
            }
        }
    }
}

// Run at 96 DPI and at 144 DPI.
TEST_F(Layout, TheQueuesListTakesTheTopOfTheLogsRoom)
{
    // The places are taken while the queue is empty and its list is hidden.
    const std::array<RECT, CONTROL_COUNT> before = places();
    addRecordingsNow({L"C:\\a.wav", L"C:\\b.wav"});
    refreshQueueList();
    ASSERT_NE(queueListWindow(), nullptr);
    const std::array<RECT, CONTROL_COUNT> after = places();
    const RECT list = placeOf(queueListWindow());
    // The list starts where the log label was and spans the log's width, at least 90 scaled pixels
    // tall.
    EXPECT_EQ(list.top, before[CTL_LOG_LABEL].top);
    EXPECT_EQ(list.left, before[CTL_LOG].left);
    EXPECT_EQ(list.right, before[CTL_LOG].right);
    EXPECT_GE(list.bottom - list.top, scaled(90, dpiOf(window)));
    EXPECT_EQ(after[CTL_LOG].bottom, before[CTL_LOG].bottom) << "the log gives up its top";
    for (int index = 0; index < CONTROL_COUNT; ++index) {
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &list, &after[index])) << index;
    }
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(queueListWindow(), WM_GETFONT, 0, 0)), mainState.font.get());
    // The list follows the settings button in the tab order.
    EXPECT_EQ(GetNextDlgTabItem(window, mainState.controls[CTL_SETTINGS], FALSE), queueListWindow())
        << "in reading order";

    // Removing both items hides the list again, and the log must return to exactly its first
    // rectangle.
    removeQueueItems({0, 1});
    refreshQueueList();
    EXPECT_FALSE(IsWindowVisible(queueListWindow()));
    const std::array<RECT, CONTROL_COUNT> again = places();
    EXPECT_TRUE(EqualRect(&again[CTL_LOG], &before[CTL_LOG])) << "the log has its room back";
}

TEST_F(Layout, ALargerWindowGivesTheRoomToTheFieldsAndTheLog)
{
    // The window is grown by 100 pixels across and 60 down, and each control's move or growth is
    // compared against those two figures.
    const std::array<RECT, CONTROL_COUNT> before = places();
    RECT outer;
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + 100, outer.bottom - outer.top + 60,
        SWP_NOMOVE | SWP_NOZORDER);
    // The relayout can arrive through queued messages, so the test pumps until the log's bottom
    // has moved by 60, for up to 3000 ms.
    pumpUntil([&] { return placeOf(mainState.controls[CTL_LOG]).bottom == before[CTL_LOG].bottom + 60; }, 3000);
    const std::array<RECT, CONTROL_COUNT> after = places();
    // A control counts as moved only when its new rectangle is the old one shifted by dx and dy,
    // with the same size.
    const auto moved = [&](ControlIndex control, int dx, int dy) {
        RECT expected = before[control];
        OffsetRect(&expected, dx, dy);
        return EqualRect(&expected, &after[control]) != FALSE;
    };
    // The Browse buttons follow the right edge; the label field and the settings button keep their
    // place.
    EXPECT_TRUE(moved(CTL_BROWSE_INPUT, 100, 0));
    EXPECT_TRUE(moved(CTL_BROWSE_OUTPUT, 100, 0));
    EXPECT_TRUE(moved(CTL_OK, 100, 60)) << "OK and Cancel stay at the bottom right";
    EXPECT_TRUE(moved(CTL_CANCEL, 100, 60));
    EXPECT_TRUE(moved(CTL_LINK, 0, 60)) << "the link at the bottom left";
    EXPECT_TRUE(moved(CTL_LABEL, 0, 0));
    EXPECT_TRUE(moved(CTL_SETTINGS, 0, 0));
    EXPECT_EQ(after[CTL_INPUT].right, before[CTL_INPUT].right + 100) << "the fields widen";
    EXPECT_EQ(after[CTL_OUTPUT].right, before[CTL_OUTPUT].right + 100);
    EXPECT_EQ(after[CTL_LOG].right, before[CTL_LOG].right + 100) << "the log grows both ways";
    EXPECT_EQ(after[CTL_LOG].bottom, before[CTL_LOG].bottom + 60);

    // No smaller than the first size; maximised, the log fills the room.
    MINMAXINFO limits = {};
    // The message is sent directly to read the minimum track size, which must equal the first
    // outer size measured above.
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, outer.right - outer.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, outer.bottom - outer.top);
    RECT client;
    GetClientRect(window, &client);
    // The gap under the log is measured at the grown size; after maximising, the log must keep
    // that same gap to the bottom.
    const LONG marginBelow = client.bottom - after[CTL_LOG].bottom;
    ShowWindow(window, SW_MAXIMIZE);
    pumpUntil([&] {
        GetClientRect(window, &client);
        return client.bottom - placeOf(mainState.controls[CTL_LOG]).bottom == marginBelow;
    }, 3000);
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom - placeOf(mainState.controls[CTL_LOG]).bottom, marginBelow);
    EXPECT_GT(placeOf(mainState.controls[CTL_LOG]).right, after[CTL_LOG].right);
}

TEST_F(Layout, AMoveToAScreenOfAnotherDpiScalesEverything)
{
    // To 150 %, or from there back to 100 %: both fit on the test's screen.
    const unsigned dpi = dpiOf(window) == 96 ? 144 : 96;
    RECT outer;
    GetWindowRect(window, &outer);
    // The suggested rectangle keeps the window's top-left corner and takes the first size at the
    // new DPI, as WM_DPICHANGED expects in its lParam.
    const SIZE first = firstWindowSize(dpi);
    RECT suggested = {outer.left, outer.top, outer.left + first.cx, outer.top + first.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    // The log's right edge is its table x plus width, 14 + 686, scaled; reaching that value shows
    // the relayout has finished.
    pumpUntil([&] { return placeOf(mainState.controls[CTL_LOG]).right == scaled(14 + 686, dpi); }, 3000);
    for (int index = 0; index < CONTROL_COUNT; ++index) {
        if (index == CTL_SPEAKERS) {
            continue; // a drop-down list sizes itself to its edit part
        }
        SCOPED_TRACE(index);
        const ControlRow& row = CONTROL_TABLE[index];
        const RECT place = placeOf(mainState.controls[index]);
        // Every control except the drop-down list must match its CONTROL_TABLE row exactly after
        // scaling.
        EXPECT_EQ(place.left, scaled(row.x, dpi));
        EXPECT_EQ(place.top, scaled(row.y, dpi));
        EXPECT_EQ(place.right - place.left, scaled(row.width, dpi));
        EXPECT_EQ(place.bottom - place.top, scaled(row.height, dpi));
    }
    LOGFONTW font = {};
    GetObjectW(mainState.font.get(), sizeof font, &font);
    // The font is rebuilt for the new DPI: -12 at 96 DPI, scaled like everything else, and the
    // controls use the new font.
    EXPECT_EQ(font.lfHeight, scaled(-12, dpi));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(mainState.controls[CTL_OK], WM_GETFONT, 0, 0)), mainState.font.get());

    // At 300 % the first size is larger than the screen: the window and its
    // smallest size keep to the work area, with OK and Cancel inside it.
    MONITORINFO monitor = {sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    // Sending the work area as the suggested rectangle at 288 DPI checks that the minimum size is
    // capped to it.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(288, 288), reinterpret_cast<LPARAM>(&work));
    pumpPending();
    MINMAXINFO limits = {};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_LE(limits.ptMinTrackSize.x, work.right - work.left);
    EXPECT_LE(limits.ptMinTrackSize.y, work.bottom - work.top);
    RECT client;
    GetClientRect(window, &client);
    // OK and Cancel must stay inside the client area and below the top of the log, so they remain
    // reachable.
    for (const ControlIndex button : {CTL_OK, CTL_CANCEL}) {
        const RECT place = placeOf(mainState.controls[button]);
        EXPECT_LE(place.bottom, client.bottom) << button;
        EXPECT_GE(place.top, placeOf(mainState.controls[CTL_LOG]).top) << button;
    }
}
