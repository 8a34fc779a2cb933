#include "world/mesh_builder.h"
