#pragma once
// Typed lists that let a scene configure one list per character: a level holds an array of these
// wrappers indexed by the player's character. Each is defined in its own header.
namespace sp {

class Custom {
 public:
  struct GoodsArray;      // goods objects     (custom_goods_array.h)
  struct TextureArray;    // textures          (custom_texture_array.h)
  struct Texture2DArray;  // 2D textures       (custom_texture2d_array.h)
  struct SpriteArray;     // sprites           (custom_sprite_array.h)
  struct ClipArray;       // frame clips       (custom_clip_array.h)
};

}  // namespace sp
