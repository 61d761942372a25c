/*
 * Paints and removes the crosshair; hide it before changing its position.
 */
#pragma once

namespace caelomap {

struct Program;

void showCrosshair(Program& p);
void hideCrosshair(Program& p);

}  // namespace caelomap
