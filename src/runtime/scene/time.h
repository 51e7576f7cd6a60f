#pragma once

#include <cstdint>

// The one source of time. Seconds, unless a name says otherwise; all but Wall stand still during a frame.
namespace Runtime::Time {

// Of this frame, with and without the time scale.
float Delta();
float UnscaledDelta();
float FixedDelta();

// Since the start: scaled, and as the real clock has run.
double Now();
double Real();
double SinceSceneLoad();
int64_t FrameCount();

float Scale();
void SetScale(float scale);

// Unix milliseconds. Once set, it no longer follows the system's clock but advances with Real.
int64_t Wall();
void SetWall(int64_t milliseconds);

// For the frame loop. Advance answers how many fixed steps have become due.
int Advance(double realSeconds);
void MarkSceneLoad();

}  // namespace Runtime::Time
