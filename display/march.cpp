// One step of the march, and the restart of a marcher that has left the screen.
#include <stdexcept>

#include "display/vostrel_s.h"
#include "forms/failure.h"
#include "forms/guarded.h"
#include "forms/numbers.h"

namespace kel::display {

using forms::Add16;
using forms::FloorWhole;
using forms::Int16Of;
using forms::RasterOp;
using forms::ResumeNext;
using forms::Sub16;

namespace {

// How a marcher goes in one direction: the coordinate it changes and by which step, the edge
// past which it restarts, and how its picture is drawn (which set, which way round).
struct Heading {
  std::int16_t Marcher::*position;
  std::int16_t Marcher::*step;
  bool forward;  // the position grows: the far edge is the one it leaves by
  bool lying;    // the quarter-turned set, Mask_y and Master_y
  bool mirrorX;  // drawn right to left, by a negative width
  bool mirrorY;  // drawn bottom to top, by a negative height
};

constexpr Heading kHeadings[] = {
    {&Marcher::X, &Marcher::StepX, true, false, false, false},  // kRightward
    {&Marcher::X, &Marcher::StepX, false, false, true, false},  // kLeftward
    {&Marcher::Y, &Marcher::StepY, true, true, false, false},   // kDownward
    {&Marcher::Y, &Marcher::StepY, false, true, true, true},    // kUpward
};

// Nothing for a direction outside 0 to 3: such a marcher neither moves nor draws.
const Heading* HeadingOf(std::int16_t direction) {
  if (direction < kRightward || direction > kUpward) return nullptr;
  return &kHeadings[direction];
}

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
    throw forms::Failure("Subscript out of range");
  }
  return *set[frame];
}

}  // namespace

void Vostrel_S::Timer3_Timer() {
  ResumeNext([&] { Display.Cls(); });
  for (std::int16_t i = 0; i <= LastMarcher && i < static_cast<int>(Marchers.size()); ++i) {
    Marcher& m = Marchers[i];
    const int W = Display.Width();
    const int H = Display.Height();
    ResumeNext([&] { m.Frame = Add16(m.Frame, 1); });
    // The direction at the start of the step decides the drawing, also after a restart.
    const std::int16_t direction = m.Direction;
    if (const Heading* heading = HeadingOf(direction)) {
      std::int16_t& position = m.*heading->position;
      ResumeNext([&] {
        const std::int16_t step = m.*heading->step;
        position = heading->forward ? Add16(position, step) : Sub16(position, step);
      });
      ResumeNext([&] {
        if (LeftTheScreen(*heading, m, W, H)) RestartMarcher(i);
      });
      DrawMarcher(m, direction);
    }
    ResumeNext([&] {
      if (m.Frame == kSpriteElements) m.Frame = 0;
    });
  }
  ResumeNext([&] { Display.Refresh(); });
}

void Vostrel_S::DrawMarcher(const Marcher& m, std::int16_t direction) {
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
  if (heading->mirrorX || heading->mirrorY) {
    ResumeNext([&] { SetStretchBltMode(dc, forms::COLORONCOLOR); });
  }
  ResumeNext([&] { draw(mask, RasterOp::SrcAnd); });
  ResumeNext([&] { draw(master, RasterOp::SrcInvert); });
}

void Vostrel_S::RestartMarcher(const std::int16_t& i) {
  const int W = Display.Width();
  const int H = Display.Height();
  Marcher& m = Marchers.at(i);

  if (i != 0) {
    // A follower joins the column the leader has started, one interval behind the one before.
    const Marcher& leader = Marchers[0];
    const Marcher& ahead = Marchers.at(i - 1);
    const std::int16_t interval = settings_.MarchInterval;
    m.Direction = leader.Direction;
    switch (m.Direction) {
      case kRightward:
        m.X = Sub16(ahead.X, interval);
        m.Y = leader.Y;
        break;
      case kLeftward:
        m.X = Add16(ahead.X, interval);
        m.Y = leader.Y;
        break;
      case kDownward:
        m.Y = Sub16(ahead.Y, interval);
        m.X = leader.X;
        break;
      case kUpward:
        m.Y = Add16(ahead.Y, interval);
        m.X = leader.X;
        break;
      default:
        break;
    }
    return;
  }

  // The leader turns to a random edge and enters from just outside it, a picture's long side
  // away from the edge, on a random row or column where its picture fits.
  constexpr int kLong = kUprightHeight;
  random_.Seed(App().Os().SecondsSinceMidnight());
  m.Direction = Int16Of(FloorWhole(4 * random_.Next()));
  const double r = random_.Next();
  switch (m.Direction) {
    case kRightward:
      m.X = -kLong;
      m.Y = Int16Of(FloorWhole((H - kLong + 1) * r));
      break;
    case kLeftward:
      m.X = forms::CInt(W);
      m.Y = Int16Of(FloorWhole((H - kLong + 1) * r));
      break;
    case kDownward:
      m.Y = -kLong;
      m.X = Int16Of(FloorWhole((W - kLong + 1) * r));
      break;
    case kUpward:
      m.Y = forms::CInt(H);
      m.X = Int16Of(FloorWhole((W - kLong + 1) * r));
      break;
    default:
      break;
  }
}

}  // namespace kel::display
