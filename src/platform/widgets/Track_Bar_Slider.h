#pragma once

#include "Keyed_Slider.h"
#include "Track_Bar_Style.h"

#include <QSlider>

// The widget of a track bar: a slider drawn by the shared track-bar style, holding what that
// style draws differently for each bar.
class Track_Bar_Slider : public Keyed_Slider<QSlider> {
public:
    using Keyed_Slider<QSlider>::Keyed_Slider;

    Track_Bar_Style::Look Look;
};
