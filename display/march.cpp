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
    forms::Surface& dc = Display.hDC();
    ResumeNext([&] { m.Frame = Add16(m.Frame, 1); });
    switch (m.Direction) {
      case kRightward:
        ResumeNext([&] { m.X = Add16(m.X, m.StepX); });
        ResumeNext([&] {
          if (W - 50 < m.X) RestartMarcher(i);
        });
        ResumeNext([&] {
          BitBlt(dc, m.X, m.Y, 151, 200, Element(Sprites.Mask, m.Frame), 0, 0, RasterOp::SrcAnd);
        });
        ResumeNext([&] {
          BitBlt(dc, m.X, m.Y, 151, 200, Element(Sprites.Master, m.Frame), 0, 0,
                 RasterOp::SrcInvert);
        });
        break;
      case kLeftward:
        ResumeNext([&] { m.X = Sub16(m.X, m.StepX); });
        ResumeNext([&] {
          if (m.X < -100) RestartMarcher(i);
        });
        ResumeNext([&] { SetStretchBltMode(dc, forms::COLORONCOLOR); });
        ResumeNext([&] {
          StretchBlt(dc, Add16(m.X, 151), m.Y, -151, 200, Element(Sprites.Mask, m.Frame), 0, 0, 151,
                     200, RasterOp::SrcAnd);
        });
        ResumeNext([&] {
          StretchBlt(dc, Add16(m.X, 151), m.Y, -151, 200, Element(Sprites.Master, m.Frame), 0, 0,
                     151, 200, RasterOp::SrcInvert);
        });
        break;
      case kDownward:
        ResumeNext([&] { m.Y = Add16(m.Y, m.StepY); });
        ResumeNext([&] {
          if (H - 50 < m.Y) RestartMarcher(i);
        });
        ResumeNext([&] {
          BitBlt(dc, m.X, m.Y, 200, 151, Element(Sprites.Mask_y, m.Frame), 0, 0, RasterOp::SrcAnd);
        });
        ResumeNext([&] {
          BitBlt(dc, m.X, m.Y, 200, 151, Element(Sprites.Master_y, m.Frame), 0, 0,
                 RasterOp::SrcInvert);
        });
        break;
      case kUpward:
        ResumeNext([&] { m.Y = Sub16(m.Y, m.StepY); });
        ResumeNext([&] {
          if (m.Y < -100) RestartMarcher(i);
        });
        ResumeNext([&] { SetStretchBltMode(dc, forms::COLORONCOLOR); });
        ResumeNext([&] {
          StretchBlt(dc, Add16(m.X, 200), Add16(m.Y, 151), -200, -151,
                     Element(Sprites.Mask_y, m.Frame), 0, 0, 200, 151, RasterOp::SrcAnd);
        });
        ResumeNext([&] {
          StretchBlt(dc, Add16(m.X, 200), Add16(m.Y, 151), -200, -151,
                     Element(Sprites.Master_y, m.Frame), 0, 0, 200, 151, RasterOp::SrcInvert);
        });
        break;
      default:
        break;  // a direction outside 0 to 3 neither moves nor draws
    }
    ResumeNext([&] {
      if (m.Frame == kSpriteElements) m.Frame = 0;
    });
  }
  ResumeNext([&] { Display.Refresh(); });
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

  // The leader turns to a random edge and enters from just outside it.
  random_.Seed(App().Os().SecondsSinceMidnight());
  m.Direction = Int16Of(FloorWhole(4 * random_.Next()));
  const double r = random_.Next();
  switch (m.Direction) {
    case kRightward:
      m.X = -200;
      m.Y = Int16Of(FloorWhole((H - 200 + 1) * r));
      break;
    case kLeftward:
      m.X = forms::CInt(W);
      m.Y = Int16Of(FloorWhole((H - 200 + 1) * r));
      break;
    case kDownward:
      m.Y = -200;
      m.X = Int16Of(FloorWhole((W - 200 + 1) * r));
      break;
    case kUpward:
      m.Y = forms::CInt(H);
      m.X = Int16Of(FloorWhole((W - 200 + 1) * r));
      break;
    default:
      break;
  }
}

}  // namespace kel::display
