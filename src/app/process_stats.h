#pragma once
// What the operating system knows about this process: how long ago it started and its memory.
namespace sp {

double MillisecondsSinceProcessStart();  // from the kernel's start time of the process (10 ms steps); 0 when unknown
double PeakResidentMegabytes();          // the most resident memory so far
double ResidentMegabytes();              // resident memory now; 0 when unknown

}  // namespace sp
