#pragma once

// Turns every star of all 88 constellations, checked or not, by the current azimuth and
// inclination, and stores both stages in the star records.
void Rotate_Stars();
