// inventory_layout.hpp -- where the book's parts sit on the stage (world units, the panel open and not
// raised): the stock in two rows of five, the queue in two rows of ten, the three buttons under them. The
// tutorial's boxes point at the same places.
#pragma once
#include "base/math.hpp"

namespace bg::inventory_layout {

// The panel's origin: the bottom centre of the stage when open, below the screen when closed.
constexpr float kPanelX = 384;
constexpr float kClosedY = -560;
constexpr float kPanelZ = -4;
// The open book (panel_book, stretched a little upwards) and, in play, the queue strip (panel_queue).
constexpr float kBookY = 425, kBookScaleY = 1.12f;
// The rules raise the stock and the queue by this much when the book opens during play.
constexpr float kRaise = 340;
// The "grid" group's own x, as the rules place it; its buttons are laid out around the panel's centre.
constexpr float kGridX = 15;

constexpr float kStockPitch = 120;
constexpr float kStockRow1Y = 592, kStockRow2Y = 500;
constexpr float kStockBallScale = 0.95f, kStockSocketScale = 0.95f;
// The count tag sits on the lower right of its socket.
constexpr float kBadgeDX = 34, kBadgeDY = -32;

constexpr float kSlotPitch = 68;
constexpr float kSlotRowAY = 400, kSlotRowBY = 334;
constexpr float kSlotBallScale = 0.72f;

constexpr float kButtonsY = 246;
constexpr float kUndoX = 200, kStartX = 384, kHideX = 568;
constexpr float kButtonsZ = -6;
// In play the hide button sits under the raised queue strip.
constexpr float kPlayHideY = 560;
constexpr float kStripY = (kSlotRowAY + kSlotRowBY) / 2 + kRaise + 22;
constexpr float kPlayCaptionY = kSlotRowAY + kRaise + 68;

// Stock button k (1 to 10), world position with the panel open.
inline Vec3 stockButton(int k) {
    const int i = k - 1;
    const float x = kPanelX + float(i % 5 - 2) * kStockPitch;
    return {x, i < 5 ? kStockRow1Y : kStockRow2Y, 0};
}
// Queue slot s (1 to 20), world position with the panel open before play.
inline Vec3 queueSlot(int s) {
    const int i = s - 1;
    const float x = kPanelX + (float(i % 10) - 4.5f) * kSlotPitch;
    return {x, i < 10 ? kSlotRowAY : kSlotRowBY, 0};
}

} // namespace bg::inventory_layout
