#pragma once
// The navigation system of one engine: the walkable surface of the level (a
// navigation mesh) and the path queries agents plan with.
//
// Scan() rebuilds the mesh from the world-space triangles of every enabled,
// non-trigger BoxCollider on an active object whose layer is in
// walkableLayers, as the transforms stand at the call; the previous mesh is
// dropped, so paths planned on it are stale (agents notice through
// MeshVersion() and re-plan). Nothing rebuilds the mesh on its own: moving a
// floor or a block takes a new Scan(). Spheres and capsules are not walkable
// geometry.
//
// Units are metres. The mesh is voxelised on a grid of 0.2 m cells 0.1 m
// high, so its surface sits about 0.1 m above the geometry and its edges are
// within about 0.2 m of where the agent settings put them (further from a
// drop than from a wall): made for tracks of boxes, not for fine detail.
// It is built in tiles of at most tileCells cells a side, each one Recast
// build, so a track of any length keeps the fine grid and each build stays
// bounded; geometry of more than about 1.5 million cells in all (say
// 200 x 300 m, or 10 x 6000 m) is voxelised more coarsely, so that the whole
// build stays bounded too (a second or more for huge areas): keep backdrops
// off the walkable layers. Queries before the first Scan(), or
// after a Scan() that found no walkable surface, fail (return false).
//
// A mesh once built is kept in Cache() under a hash of the walkable triangles
// and the build settings: a Scan() of the same geometry (the same level
// loaded again, or loaded in a later run when the cache has a directory)
// loads the packed mesh instead of building it, in a fraction of the time.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/layer_mask.h"
#include "platform/math/math.h"
#include "platform/nav/navmesh_cache.h"

namespace engine {

class NavMeshAgent;

// The agent the mesh is built for: surfaces an agent of this size can stand
// on and reach. Read at Scan().
struct NavAgentSettings {
  float radius = 0.35f;           // metres kept clear of walls and ledges
  float height = 2.0f;            // metres of headroom needed
  float maxClimb = 0.4f;          // highest step walked up, metres
  float maxSlopeDegrees = 45.0f;  // steepest walkable slope, below 90
};

/// The grid a scan builds on for walkable geometry spanning `sizeX` by `sizeZ` metres: the fine
/// cell (kNavCellSize) unless the area would be too large for a quick build, in which case the
/// cells grow (`coarsened`) and the mesh's edges keep less exactly to walls and drops. Length
/// alone never coarsens it (the mesh is built in tiles). Level checks use it to refuse tracks the
/// navigation cannot cover at the fine grid.
struct NavGrid {
  float cellSize = 0;  // metres
  double cells = 0;    // across times along
  bool coarsened = false;
};
inline constexpr float kNavCellSize = 0.2f;
inline constexpr int kNavTileCells = 2048;  // 409.6 m at the fine grid
NavGrid NavGridFor(float sizeX, float sizeZ);

class NavigationSystem final : public EngineSystem {
 public:
  explicit NavigationSystem(Engine& engine);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  static NavigationSystem& Active(Engine& engine) { return engine.System<NavigationSystem>(); }

  // Layers whose box colliders make the walkable surface; read at Scan().
  LayerMask walkableLayers = LayerMask::All();
  NavAgentSettings agent;
  // Walkable layers whose boxes stand on the surface as walls (a maze's low
  // walls) rather than lie as floors: the mesh keeps wallMargin metres further
  // from them than agent.radius. The mesh's edges keep to the radius only to
  // within its grid (0.2 to 0.35 m off a wall's face), and an agent leaves a
  // path's corner before it reaches it; two agents side by side at a wall's
  // end, the inner one pressed against it by the other, would otherwise hold
  // each other there. Read at Scan(); the boxes are widened by the margin in
  // their own x and z for the mesh only.
  LayerMask wallLayers = LayerMask::None();
  float wallMargin = 0.0f;  // metres, 0 or more
  // The mesh is built in tiles of at most this many cells a side (16 to
  // 4096), joined at their edges: each tile is one bounded Recast build,
  // however long the track. Geometry that fits one tile (every shipped level)
  // is built whole. Read at Scan().
  int tileCells = kNavTileCells;

  // Rebuilds the mesh from the scene as it stands now, dropping the previous
  // one (also when the new one comes out empty).
  void Scan();
  // Scans so far, whether or not they found anything walkable.
  int64_t ScanCount() const { return scanCount_; }
  // Goes up by one at every Scan(): a path planned at another version is stale.
  int64_t MeshVersion() const { return scanCount_; }
  bool HasMesh() const;
  // Where the last Scan() got its mesh: None when it found nothing walkable.
  enum class MeshSource { None, Built, Memory, Disk };
  MeshSource LastMeshSource() const { return lastSource_; }
  // Meshes built before, looked up by geometry and settings at each Scan();
  // memory only until given a directory (see navmesh_cache.h).
  NavMeshCache& Cache() { return cache_; }
  // Polygons of the current mesh; 0 without one.
  int PolygonCount() const;

  // The corners of the shortest path on the mesh from the point nearest to
  // `from` to the point nearest to `to`, both ends included (so at least one
  // corner). When `to` cannot be reached the path ends at the reachable point
  // nearest to it. Points further than 2 m sideways or 3 m up or down from the
  // mesh are off it. Returns false (and clears `corners`) without a mesh or
  // when either end is off it.
  bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
  // The point of the mesh nearest to `p`, searched within 5 m sideways and up
  // or down; false when there is none.
  bool ClosestPoint(Vector3 p, Vector3& onMesh) const;

  // The agents enabled on active objects, in the order they were enabled:
  // agents look here for the ones they make way for. An agent joins in its
  // OnEnable and leaves in its OnDisable (or its destructor); joining twice or
  // leaving when not in does nothing.
  std::span<NavMeshAgent* const> Agents() const { return agents_; }
  void Join(NavMeshAgent& member);
  void Leave(NavMeshAgent& member);

 private:
  struct Mesh;

  static std::unique_ptr<Mesh> LoadMesh(const std::vector<uint8_t>& data);

  Engine& engine_;
  NavMeshCache cache_;
  std::unique_ptr<Mesh> mesh_;
  std::vector<NavMeshAgent*> agents_;
  MeshSource lastSource_ = MeshSource::None;
  int64_t scanCount_ = 0;
};

}  // namespace engine
