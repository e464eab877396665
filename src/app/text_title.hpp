#pragma once
// The title without a picture: a double frame around the screen and four centred lines,
// in the colour in force.

#include "app/app.hpp"

namespace kelv::app {

void draw_text_title(App& app);

}  // namespace kelv::app
