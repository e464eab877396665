#pragma once
#include "runtime/table/work_area.hpp"
