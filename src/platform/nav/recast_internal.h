#pragma once
// The one place the navigation layer includes Recast and Detour from. Their
// headers are not written for this project's warning set, so they are read as
// system headers.
#pragma GCC system_header

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
