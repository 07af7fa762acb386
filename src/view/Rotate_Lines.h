#pragma once

// Turns the four points of every figure line of all 88 constellations (end 1, end 2 and their
// sphere points), checked or not, by the current azimuth and inclination.
void Rotate_Lines();
