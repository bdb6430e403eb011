/*
 * Defines the root of the class chain; its null base ends IsDerivedFrom's walk.
 */
#include "Object.h"

const CRuntimeClass CObject::classCObject = {"CObject", nullptr};
