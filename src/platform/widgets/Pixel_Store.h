#pragma once

#include <QImage>

// A black Format_RGB32 image whose rows start on 64-byte boundaries, so that the 16-pixel
// pieces the damage map counts are whole cache lines. Its pixels live in a mapping of its own
// that takes memory only for the pages written to (a page only read shares one block of black)
// and that goes back to the system as soon as the image is freed. Null if the memory cannot be
// had.
QImage Make_Pixel_Image(int width, int height);

// Makes the one block of black that every image maps, which the first image would otherwise
// make. It needs nothing of Qt and may run on any thread, once or many times.
void Prepare_Pixel_Images();

// Memory shortage where stores are made, for tests: without the block of black every new store
// is plain memory made black by hand, as when the block cannot be mapped; without memory no
// store is made at all. The viewer leaves it at None; it is read once per store.
enum class Pixel_Store_Shortage { None, No_Black_Block, No_Memory };
void Set_Pixel_Store_Shortage(Pixel_Store_Shortage shortage);
