#pragma once
// SIGTERM and SIGINT: the handler only raises a flag; the frame loop and any wait that could
// outlast a frame read it, so a run asked to stop ends within a second.
namespace sp {

class QuitSignal {
 public:
  static void Install();  // once, at start; replaces the default handlers of both signals
  static bool raised();
  static void Clear();    // a new run in the same process
};

}  // namespace sp
