#pragma once
// The title without a picture: a double frame around the screen and four centred lines,
// in the colour in force.

#include "context/app.hpp"

namespace kelv::app {

void draw_text_title(ctx::App& app);

}  // namespace kelv::app
