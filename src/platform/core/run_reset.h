#pragma once
// Static state that a run changes (screen, input, assets root, settings, singletons) registers how
// to put itself back, and every Engine runs the whole list when it is made: two games in one
// process (the tests) never share state, and nobody resets engine state by hand.
//
//   [[maybe_unused]] const bool kReset = RunReset::Add([] { g_cache.clear(); });  // at namespace scope, beside the state
namespace sp {

class RunReset {
 public:
  using Hook = void (*)();
  static bool Add(Hook reset);  // always true, so a namespace-scope constant can register
  static void ResetAll();       // in the order added; the Engine calls it when it is made
};

}  // namespace sp
