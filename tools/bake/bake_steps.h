#pragma once
// Each step adds the jobs that write one family of assets.
namespace sp::bake {

class JobList;
class OutputDir;

void AddPalette(JobList& jobs, OutputDir& out);

// Developer sheets of every model (`bake OUT --preview`), written under preview/.
void SetPreview(bool enabled);
bool Preview();
void AddUiSprites(JobList& jobs, OutputDir& out);
void AddScreenSprites(JobList& jobs, OutputDir& out);
void AddBrushes(JobList& jobs, OutputDir& out);
void AddDecals(JobList& jobs, OutputDir& out);
void AddCharacters(JobList& jobs, OutputDir& out);
void AddBuyers(JobList& jobs, OutputDir& out);
void AddGoods(JobList& jobs, OutputDir& out);
void AddSounds(JobList& jobs, OutputDir& out);
void AddCatalogue(JobList& jobs, OutputDir& out);

}  // namespace sp::bake
