/*
 * Construction registers the pair in Main_Sky_Picture; destruction clears it only while it still
 * names this one.
 */
#include "Sky_Picture.h"

Sky_Picture* Main_Sky_Picture = nullptr;

Sky_Picture::Sky_Picture() {
    Main_Sky_Picture = this;
}

Sky_Picture::~Sky_Picture() {
    if (Main_Sky_Picture == this)
        Main_Sky_Picture = nullptr;
}
