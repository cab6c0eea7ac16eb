// The root of a tree of nodes that the director runs and draws.
#pragma once
#include "engine/Node.h"

class Scene : public Node {};
