#pragma once
// Files made and written off the frame thread (a look's PNG encode and its fsync'd write take
// longer than a frame). One worker runs the writes in the order posted; a reader of a path waits
// for that path's pending write, so it never sees the file from before a save it just made.
#include <functional>
#include <string>
#include <vector>

namespace sp {

class BackgroundWrites {
 public:
  // On the worker: `make` runs, then what it returns goes to `path` with Files::WriteBytes (atomic:
  // a kill leaves the old file or the new one). An empty result writes nothing; `make` logs why.
  static void Post(std::string path, std::function<std::vector<uint8_t>()> make);
  static void Wait(const std::string& path);  // returns once no write of `path` is pending or running
  static void WaitAll();                      // every write posted so far is done
};

}  // namespace sp
