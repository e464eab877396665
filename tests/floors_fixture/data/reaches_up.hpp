#pragma once
// A subsystem header that reaches up to the top floor.
#include "context/app.hpp"
#include "app/program.hpp"
