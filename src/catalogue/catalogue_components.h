#pragma once
namespace sp {
void RegisterCatalogueComponents();  // MoreGamesSever, MoreGamesManager, MoreGamesVideo
}
