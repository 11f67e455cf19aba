/*
 * Empty definitions of seven bake steps: each accepts the job list and output directory but queues
 * nothing.
 */
#include "bake_steps.h"
namespace sp::bake {
void AddBrushes(JobList&, OutputDir&) {}
void AddDecals(JobList&, OutputDir&) {}
void AddCharacters(JobList&, OutputDir&) {}
void AddBuyers(JobList&, OutputDir&) {}
void AddGoods(JobList&, OutputDir&) {}
void AddSounds(JobList&, OutputDir&) {}
void AddCatalogue(JobList&, OutputDir&) {}
}
