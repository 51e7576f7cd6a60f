#pragma once

#include <cstdint>

// Tells what the driver has finished, so that a change to an object that unfinished work still reads can go to a new
// object rather than wait for that work. Work is counted in spans: the end of each frame closes one, and so does a read
// of pixels, which the driver answers only once all before it is done. A wrong guess costs a wait, never a wrong
// picture: the driver keeps what it draws correct either way.
namespace Runtime::GpuWork {

// The span of the commands that are being given now.
uint64_t Current();
// Whether the driver has carried out every command of that span. Those of the current one never are.
bool IsFinished(uint64_t span);

// After the commands of a frame have been given and flushed.
void EndFrame();
// After a call that returned only once the driver had done all that it was given.
void Synced();

}  // namespace Runtime::GpuWork
