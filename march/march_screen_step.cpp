// One step of the march, and the restart of a marcher that has left the screen.
#include <stdexcept>

#include "classic_rules/failure.h"
#include "classic_rules/guarded.h"
#include "classic_rules/numbers.h"
#include "march/march_screen.h"

namespace kel::march {

using classic_rules::Add16;
using classic_rules::FloorWhole;
using classic_rules::Int16Of;
using classic_rules::ResumeNext;
using classic_rules::Sub16;
using forms::RasterOp;

namespace {

// Gone far enough past the edge it marches to: at most 49 (forward) or 50 (backward) pixels of
// its picture would still show.
bool LeftTheScreen(const Heading& heading, const Marcher& m, int W, int H) {
  const int position = m.*heading.position;
  if (!heading.forward) return position < -100;
  const int extent = heading.position == &Marcher::X ? W : H;
  return extent - 50 < position;
}

const forms::Surface& Element(const std::array<forms::Picture, kSpriteElements + 1>& set,
                              std::int16_t frame) {
  if (frame < 1 || frame > kSpriteElements || !set[frame]) {
    throw classic_rules::Failure("Subscript out of range");
  }
  return *set[frame];
}

}  // namespace

void MarchScreen::OnMarchTick() {
  // Clearing and showing the display draw through its pixels and the port.
  ResumeNext([&] { Display.Cls(); });
  for (std::int16_t i = 0; i <= LastMarcher && i < static_cast<int>(Marchers.size()); ++i) {
    Marcher& m = Marchers[i];
    const int W = Display.Width();
    const int H = Display.Height();
    ResumeNext([&] { m.Frame = Add16(m.Frame, 1); });  // a checked 16-bit sum
    // The direction at the start of the step decides the drawing, also after a restart.
    const MarchDirection direction = m.Direction;
    if (const Heading* heading = HeadingOf(direction)) {
      std::int16_t& position = m.*heading->position;
      // Checked 16-bit sums, here and in the restart.
      ResumeNext([&] {
        const std::int16_t step = m.*heading->step;
        position = heading->forward ? Add16(position, step) : Sub16(position, step);
      });
      ResumeNext([&] {
        if (LeftTheScreen(*heading, m, W, H)) RestartMarcher(i);
      });
      DrawMarcher(m, direction);
    }
    if (m.Frame == kSpriteElements) m.Frame = 0;
  }
  ResumeNext([&] { Display.Refresh(); });
}

void MarchScreen::DrawMarcher(const Marcher& m, MarchDirection direction) {
  const Heading* heading = HeadingOf(direction);
  if (!heading) return;
  forms::Surface& dc = Display.hDC();
  const auto& mask = heading->lying ? Sprites.Mask_y : Sprites.Mask;
  const auto& master = heading->lying ? Sprites.Master_y : Sprites.Master;
  const int width = heading->lying ? kUprightHeight : kUprightWidth;
  const int height = heading->lying ? kUprightWidth : kUprightHeight;
  // The mask cuts the skeleton's shape out of the background, the master fills it in.
  const auto draw = [&](const auto& set, RasterOp op) {
    if (!heading->mirrorX && !heading->mirrorY) {
      BitBlt(dc, m.X, m.Y, width, height, Element(set, m.Frame), 0, 0, op);
      return;
    }
    // Mirrored by the blit itself: negative extents from the far corner.
    const int x = heading->mirrorX ? Add16(m.X, static_cast<std::int16_t>(width)) : m.X;
    const int y = heading->mirrorY ? Add16(m.Y, static_cast<std::int16_t>(height)) : m.Y;
    StretchBlt(dc, x, y, heading->mirrorX ? -width : width, heading->mirrorY ? -height : height,
               Element(set, m.Frame), 0, 0, width, height, op);
  };
  if (heading->mirrorX || heading->mirrorY) SetStretchBltMode(dc, forms::COLORONCOLOR);
  // A frame outside the walk cycle has no picture, and the far corner is a checked sum.
  ResumeNext([&] { draw(mask, RasterOp::SrcAnd); });
  ResumeNext([&] { draw(master, RasterOp::SrcInvert); });
}

void MarchScreen::RestartMarcher(std::int16_t i) {
  const int W = Display.Width();
  const int H = Display.Height();
  Marcher& m = Marchers.at(i);

  if (i != 0) {
    // A follower joins the column the leader has started, one interval behind the one before.
    FollowBehind(m, Marchers.at(i - 1), Marchers[0], settings_.MarchInterval);
    return;
  }

  // The leader turns to a random edge and enters from just outside it, a picture's long side
  // away from the edge, on a random row or column where its picture fits.
  constexpr int kLong = kUprightHeight;
  random_.Seed(App().Os().SecondsSinceMidnight());
  m.Direction = DrawnDirection(random_.Next(), 4);
  const double r = random_.Next();
  const Heading* heading = HeadingOf(m.Direction);
  if (!heading) return;
  const bool alongX = heading->position == &Marcher::X;
  // Forward it enters from before the near edge; backward, at the far one.
  m.*heading->position =
      heading->forward ? static_cast<std::int16_t>(-kLong) : classic_rules::CInt(alongX ? W : H);
  m.*heading->across = Int16Of(FloorWhole(((alongX ? H : W) - kLong + 1) * r));
}

}  // namespace kel::march
