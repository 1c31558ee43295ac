// The sign's layout as created, in twips (15 twips make a pixel at 96 DPI).
#pragma once

#include <cstdint>

namespace sign::layout {

constexpr float kFormLeft = 6495;
constexpr float kFormTop = 3975;
constexpr float kFormSize = 4260;

constexpr float kLabelLeft = 840;
constexpr float kLabelWidth = 3255;
constexpr float kLabel1Top = 1560;
constexpr float kLabel1Height = 615;
constexpr float kLabel1Points = 24;
constexpr float kLabel2Top = 2280;
constexpr float kLabel2Height = 1455;
constexpr float kLabel2Points = 44.25F;

constexpr int kClockIntervalMs = 1000;

// The bounce: every tick Label1 rises and Label2 sinks by the step, for the ticks up to and
// including kBounceLastOutwardTick; then both come back the same way to where they rest.
constexpr int kBounceIntervalMs = 20;
constexpr float kBounceStep = 50;
constexpr std::int16_t kBounceLastOutwardTick = 200;

}  // namespace sign::layout
