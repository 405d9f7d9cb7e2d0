#pragma once

// Everything a host or a plug-in needs of the entity model.
#include "ContourRecord.h"
#include "GeometryOps.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Container.h"
#include "Shx_Entity.h"
#include "Shx_Line.h"
#include "Shx_Point.h"
