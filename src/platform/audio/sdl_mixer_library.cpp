/*
 * Opens the SDL2_mixer library at run time and fills a table with the functions the sound output
 * calls. The caller gets the table only if the loader reports no error after the binds.
 */
#include "platform/audio/sdl_mixer_library.h"

#include "platform/core/shared_library.h"

namespace sp {

std::shared_ptr<const SdlMixerLibrary> SdlMixerLibrary::Load(const std::string& soname, std::string* error) {
  SharedLibrary lib;
  auto t = std::make_shared<SdlMixerLibrary>();
  if (lib.Open(soname)) {
// Each member bears its symbol's exact name, so one argument gives both.
#define SP_BIND(fn) lib.Bind(t->fn, #fn)
    SP_BIND(Mix_OpenAudio);
    SP_BIND(Mix_QuerySpec);
    SP_BIND(Mix_CloseAudio);
    SP_BIND(Mix_AllocateChannels);
    SP_BIND(Mix_LoadWAV_RW);
    SP_BIND(Mix_FreeChunk);
    SP_BIND(Mix_PlayChannel);
    SP_BIND(Mix_HaltChannel);
    SP_BIND(Mix_Playing);
    SP_BIND(Mix_Volume);
#undef SP_BIND
  }
  if (!lib.error().empty()) {
    if (error) *error = "SDL2_mixer could not be loaded: " + lib.error();
    return nullptr;
  }
  return t;
}

}  // namespace sp
