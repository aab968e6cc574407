#pragma once
// The one place the physics layer includes Bullet from. Bullet's headers are not
// written for this project's warning set, so they are read as system headers.
#pragma GCC system_header

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
