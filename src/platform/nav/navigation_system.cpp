#include "platform/nav/navigation_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/fnv1a.h"
#include "platform/nav/recast_internal.h"
#include "platform/physics/collider.h"

namespace engine {
namespace {

// Voxel size. A track is boxes whose edges and heights are what matter, so a
// 0.2 m grid keeps every edge within one cell of where the agent settings put
// it (from a wall's face only 0.2 to 0.35 m, as the face falls on the grid,
// which is what wallMargin makes up for; further from a drop, whose edge cell
// Recast gives up as a ledge), while a 10 x 100 m level builds in one or two
// milliseconds.
// Heights stay at 0.1 m so the 0.4 m climb is exactly four voxels.
constexpr float kCellSize = kNavCellSize;
constexpr float kCellHeight = 0.1f;
constexpr float kMaxCells = 1.5e6f;
// Recast traces a region's outline for at most 40000 steps, about four per
// cell of its length and width, and silently cuts off what lies beyond: a
// long track's outline would lose its far end and the mesh get holes. So the
// mesh is built in tiles no longer than tileCells a side (at most 4096, whose
// outlines stay within the trace), which Detour joins at their edges. Tiles
// overlap their neighbours by a border of cells beyond the agent's radius, so
// each is eroded as the whole would be.
constexpr int kMaxTileCells = 4096;
constexpr int kTileBorderBeyondRadius = 3;
// Edges are not split: a track of boxes has long straight edges, and splits
// only add polygons to a path (and vertices in a row that Recast's
// triangulation handles badly).
constexpr float kMaxEdgeMetres = 0.0f;
// Walkable islands smaller than this are dropped; regions smaller than the
// merge area join a neighbour.
constexpr float kMinRegionSquareMetres = 0.64f;
constexpr float kMergeRegionSquareMetres = 4.0f;
// The detail mesh samples heights this many cells apart: boxes are flat, so
// a coarse sampling adds nothing and costs little.
constexpr float kDetailSampleCells = 6.0f;
constexpr int kMaxVertsPerPoly = 6;
// The one poly flag: every walkable polygon carries it and the query filter
// includes it (Detour's filter skips polygons with no included flag).
constexpr unsigned short kWalkableFlag = 1;
// A route through more polygons than this is cut at the far end, and FindPath then treats it as a
// partial path.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// Reach to either side of the point along x, y and z, so the search box measures 4 x 6 x 4 m.
constexpr float kPathHalfExtents[3] = {2.0f, 3.0f, 2.0f};
constexpr float kClosestHalfExtents[3] = {5.0f, 5.0f, 5.0f};

// Recast and Detour objects come from the libraries' own allocators, so each must go back through
// its matching free function, not delete. The overloads let one deleter serve them all.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

struct TriangleSoup {
  std::vector<float> verts;  // x, y, z per vertex
  std::vector<int> tris;     // three vertex indices per triangle

  // `margin` widens the box in its own x and z by that many metres on each
  // side, as it stands in the world (whatever the scale).
  void AddBox(const BoxCollider& box, float margin = 0) {
    const Matrix4& toWorld = box.transform().LocalToWorldMatrix();
    Vector3 half = glm::abs(box.size) * 0.5f;
    if (margin > 0) {
      const float scaleX = glm::length(Vector3(toWorld[0]));
      const float scaleZ = glm::length(Vector3(toWorld[2]));
      if (scaleX > 1e-6f) half.x += margin / scaleX;
      if (scaleZ > 1e-6f) half.z += margin / scaleZ;
    }
    std::array<Vector3, 8> corner;
    for (int i = 0; i < 8; ++i) {
      const Vector3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
      corner[static_cast<size_t>(i)] = TransformPoint(toWorld, box.center + half * sign);
    }
    const Vector3 middle = TransformPoint(toWorld, box.center);
    // Faces as corner indices going round each face.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& c : corner) {
      verts.insert(verts.end(), {c.x, c.y, c.z});
    }
    for (const auto& f : kFaces) {
      AddOutward(base, f[0], f[1], f[2], corner, middle);
      AddOutward(base, f[0], f[2], f[3], corner, middle);
    }
  }

 private:
  // Recast takes a triangle as walkable by the normal cross(b - a, c - a), so
  // every face is wound to point out of the box whatever the transform (a
  // mirroring scale would otherwise turn floors upside down).
  void AddOutward(int base, int a, int b, int c, const std::array<Vector3, 8>& corner, Vector3 middle) {
    const Vector3 pa = corner[static_cast<size_t>(a)];
    const Vector3 pb = corner[static_cast<size_t>(b)];
    const Vector3 pc = corner[static_cast<size_t>(c)];
    const Vector3 normal = glm::cross(pb - pa, pc - pa);
    // A negative dot product means the normal points at the middle, and swapping two corners flips
    // it. For an untransformed unit box, the top triangle 2, 3, 7 has its normal along -y and its
    // centre 0.5 above the middle, giving -0.5, so it is stored as 2, 7, 3 and faces up.
    if (glm::dot(normal, (pa + pb + pc) / 3.0f - middle) < 0) std::swap(b, c);
    tris.insert(tris.end(), {base + a, base + b, base + c});
  }
};

// Detour can add detail bits to a success, for instance for a partial path; those results still
// pass here.
bool Ok(dtStatus status) {
  return dtStatusSucceed(status);
}

}  // namespace

// The query keeps a raw pointer to navMesh, so it is declared after it: members are destroyed in
// reverse order and the query goes first.
struct NavigationSystem::Mesh {
  RecastPtr<dtNavMesh> navMesh;
  RecastPtr<dtNavMeshQuery> query;
  dtQueryFilter filter;
  int polygons = 0;

  bool Nearest(Vector3 p, const float* halfExtents, dtPolyRef& ref, float* onMesh) const {
    ref = 0;
    const float pos[3] = {p.x, p.y, p.z};
    // findNearestPoly also reports success when the box holds no polygon and leaves ref at 0,
    // hence the second test. onMesh is meaningful only when this returns true.
    return Ok(query->findNearestPoly(pos, halfExtents, &filter, &ref, onMesh)) && ref != 0;
  }
};

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {}
// Defined here because unique_ptr needs the complete Mesh type to delete it, and the header only
// declares it.
NavigationSystem::~NavigationSystem() = default;

bool NavigationSystem::HasMesh() const {
  return mesh_ != nullptr;
}
int NavigationSystem::PolygonCount() const {
  return mesh_ ? mesh_->polygons : 0;
}

NavGrid NavGridFor(float sizeX, float sizeZ) {
  sizeX = std::max(sizeX, kCellSize);
  sizeZ = std::max(sizeZ, kCellSize);
  NavGrid grid;
  grid.cellSize = std::max(kCellSize, std::sqrt(sizeX * sizeZ / kMaxCells));
  grid.coarsened = grid.cellSize > kCellSize;
  grid.cells = std::ceil(static_cast<double>(sizeX) / grid.cellSize) *
               std::ceil(static_cast<double>(sizeZ) / grid.cellSize);
  return grid;
}

namespace {

// How the mesh of a scan is cut into tiles: tileX by tileZ cells each, tilesX
// by tilesZ of them from the grid's origin. A mesh that fits one tile is one
// tile without a border, built exactly as a mesh built whole.
struct Tiling {
  int tileX = 0, tileZ = 0;
  int tilesX = 1, tilesZ = 1;
  int border = 0;

  int Count() const { return tilesX * tilesZ; }
};

int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

// The build settings a scan of `soup` uses: fixed for the geometry's bounds
// and the agent. width and height are the whole grid's.
rcConfig BuildConfig(const TriangleSoup& soup, const NavAgentSettings& agent) {
  rcConfig cfg{};
  rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), cfg.bmin, cfg.bmax);
  // A huge box (a backdrop on a walkable layer) must not make a heightfield of
  // billions of cells: coarsen the grid to stay within budget instead.
  const float sizeX = std::max(cfg.bmax[0] - cfg.bmin[0], kCellSize);
  const float sizeZ = std::max(cfg.bmax[2] - cfg.bmin[2], kCellSize);
  cfg.cs = NavGridFor(sizeX, sizeZ).cellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = std::clamp(agent.maxSlopeDegrees, 0.0f, 89.0f);
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(agent.height / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(agent.maxClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(agent.radius / cfg.cs)));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeMetres / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(kMinRegionSquareMetres / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = static_cast<int>(kMergeRegionSquareMetres / (cfg.cs * cfg.cs));
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * kDetailSampleCells;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

Tiling TilingFor(const rcConfig& cfg, int tileCells) {
  const int side = std::clamp(tileCells, 16, kMaxTileCells);
  Tiling t;
  t.tileX = std::max(1, std::min(cfg.width, side));
  t.tileZ = std::max(1, std::min(cfg.height, side));
  t.tilesX = CeilDiv(std::max(cfg.width, 1), t.tileX);
  t.tilesZ = CeilDiv(std::max(cfg.height, 1), t.tileZ);
  if (t.Count() > 1) t.border = cfg.walkableRadius + kTileBorderBeyondRadius;
  return t;
}

// The settings of tile (tx, tz): its cells and its border's.
rcConfig TileConfig(const rcConfig& whole, const Tiling& t, int tx, int tz) {
  if (t.Count() == 1) return whole;
  rcConfig cfg = whole;
  cfg.borderSize = t.border;
  cfg.tileSize = std::max(t.tileX, t.tileZ);
  cfg.width = t.tileX + 2 * t.border;
  cfg.height = t.tileZ + 2 * t.border;
  cfg.bmin[0] = whole.bmin[0] + static_cast<float>(tx * t.tileX - t.border) * whole.cs;
  cfg.bmin[2] = whole.bmin[2] + static_cast<float>(tz * t.tileZ - t.border) * whole.cs;
  cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * whole.cs;
  cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * whole.cs;
  return cfg;
}

// Names everything the mesh is made from: the geometry, each setting that
// shapes the build, and the layout of Detour's data, so that any change to
// them misses the cache. Hashing the soup as stored (floats, in collider
// order) means a level built the same way gets the same key on every run.
uint64_t BuildKey(const TriangleSoup& soup, const rcConfig& cfg, const Tiling& tiling,
                  const NavAgentSettings& agent) {
  struct Settings {
    // Goes up whenever the build itself changes in a way the settings below
    // do not show (flags, filters, the region partition, the soup's layout,
    // how the tiles are packed), retiring old entries.
    int buildRevision = 2;
    int tileX, tileZ, tileBorder;
    int detourVersion = DT_NAVMESH_VERSION;
    int polyRefBytes = sizeof(dtPolyRef);
    float cs, ch, slope;
    int walkableHeight, walkableClimb, walkableRadius, maxEdgeLen;
    float maxSimplificationError;
    int minRegionArea, mergeRegionArea, maxVertsPerPoly;
    float detailSampleDist, detailSampleMaxError;
    float radius, height, maxClimb;
  } settings{};
  settings.tileX = tiling.tileX;
  settings.tileZ = tiling.tileZ;
  settings.tileBorder = tiling.border;
  settings.cs = cfg.cs;
  settings.ch = cfg.ch;
  settings.slope = cfg.walkableSlopeAngle;
  settings.walkableHeight = cfg.walkableHeight;
  settings.walkableClimb = cfg.walkableClimb;
  settings.walkableRadius = cfg.walkableRadius;
  settings.maxEdgeLen = cfg.maxEdgeLen;
  settings.maxSimplificationError = cfg.maxSimplificationError;
  settings.minRegionArea = cfg.minRegionArea;
  settings.mergeRegionArea = cfg.mergeRegionArea;
  settings.maxVertsPerPoly = cfg.maxVertsPerPoly;
  settings.detailSampleDist = cfg.detailSampleDist;
  settings.detailSampleMaxError = cfg.detailSampleMaxError;
  settings.radius = agent.radius;
  settings.height = agent.height;
  settings.maxClimb = agent.maxClimb;
  static_assert(sizeof(Settings) == 22 * 4, "no padding: every byte hashed is a setting");
  uint64_t key = Fnv1a64(&settings, sizeof settings);
  key = Fnv1a64(soup.verts.data(), soup.verts.size() * sizeof(float), key);
  return Fnv1a64(soup.tris.data(), soup.tris.size() * sizeof(int), key);
}

// Detour's packed data of tile (tx, tz), built with `cfg` (its own bounds and
// border), for the walkable surface of `soup`: empty when the tile has none,
// or when Recast fails.
std::vector<uint8_t> BuildTileData(const TriangleSoup& soup, const rcConfig& cfg, int tx, int tz,
                                   const NavAgentSettings& agent) {
  const int vertCount = static_cast<int>(soup.verts.size() / 3);
  const int triCount = static_cast<int>(soup.tris.size() / 3);
  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Log::Error("navigation: no room for a " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
               " heightfield");
    return {};
  }
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), vertCount, soup.tris.data(),
                          triCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, soup.verts.data(), vertCount, soup.tris.data(), areas.data(), triCount,
                            *solid, cfg.walkableClimb)) {
    return {};
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return {};
  solid.reset();
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return {};
  // Monotone regions: a third cheaper than watershed ones, which need a
  // distance field first, and on a track of rectangles they come out just as
  // few. The long thin polygons monotone regions can make elsewhere do not
  // change the paths, which are pulled straight through them.
  if (!rcBuildRegionsMonotone(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return {};

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return {};
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return {};
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                        *detail)) {
    return {};
  }
  if (poly->npolys == 0) return {};

  for (int i = 0; i < poly->npolys; ++i) {
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = agent.height;
  params.walkableRadius = agent.radius;
  params.walkableClimb = agent.maxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.tileX = tx;
  params.tileY = tz;
  params.buildBvTree = true;

  unsigned char* packed = nullptr;
  int packedSize = 0;
  if (!dtCreateNavMeshData(&params, &packed, &packedSize)) {
    Log::Error("navigation: could not pack a mesh of " + std::to_string(poly->npolys) + " polygons");
    return {};
  }
  std::vector<uint8_t> data(packed, packed + packedSize);
  dtFree(packed);
  return data;
}

// The mesh as the cache keeps it: Detour's parameters of the whole mesh, then
// each tile's packed data, its size first and padded to four bytes.
constexpr std::array<char, 4> kPackedTag = {'T', 'I', 'L', 'E'};
struct PackedHeader {
  std::array<char, 4> tag;
  int32_t tileCount;
  dtNavMeshParams params;
};
static_assert(sizeof(PackedHeader) == 36, "no padding: the header is copied as bytes");

size_t Padded(size_t size) {
  return (size + 3) / 4 * 4;
}

// Every tile of the mesh of `soup`, packed as above; empty when no tile has a
// walkable surface.
std::vector<uint8_t> BuildMeshData(const TriangleSoup& soup, const rcConfig& cfg, const Tiling& tiling,
                                   const NavAgentSettings& agent) {
  std::vector<std::vector<uint8_t>> tiles;
  int maxPolys = 1;
  for (int tz = 0; tz < tiling.tilesZ; ++tz) {
    for (int tx = 0; tx < tiling.tilesX; ++tx) {
      std::vector<uint8_t> tile = BuildTileData(soup, TileConfig(cfg, tiling, tx, tz), tx, tz, agent);
      if (tile.empty()) continue;
      dtMeshHeader header;
      std::memcpy(&header, tile.data(), sizeof header);
      maxPolys = std::max(maxPolys, header.polyCount);
      tiles.push_back(std::move(tile));
    }
  }
  if (tiles.empty()) return {};
  PackedHeader header{kPackedTag, static_cast<int32_t>(tiles.size()), {}};
  rcVcopy(header.params.orig, cfg.bmin);
  // One tile spans the geometry's bounds, as Detour makes a mesh of a single
  // tile; more span their cells.
  header.params.tileWidth =
      tiling.Count() == 1 ? cfg.bmax[0] - cfg.bmin[0] : static_cast<float>(tiling.tileX) * cfg.cs;
  header.params.tileHeight =
      tiling.Count() == 1 ? cfg.bmax[2] - cfg.bmin[2] : static_cast<float>(tiling.tileZ) * cfg.cs;
  header.params.maxTiles = tiling.Count();
  header.params.maxPolys = maxPolys;
  size_t size = sizeof header;
  for (const std::vector<uint8_t>& tile : tiles)
    size += sizeof(int32_t) + Padded(tile.size());
  std::vector<uint8_t> data(size, 0);
  std::memcpy(data.data(), &header, sizeof header);
  size_t at = sizeof header;
  for (const std::vector<uint8_t>& tile : tiles) {
    const auto tileSize = static_cast<int32_t>(tile.size());
    std::memcpy(data.data() + at, &tileSize, sizeof tileSize);
    std::memcpy(data.data() + at + sizeof tileSize, tile.data(), tile.size());
    at += sizeof tileSize + Padded(tile.size());
  }
  return data;
}

}  // namespace

// Detour links the polygons of a tile by writing into its data, so every mesh
// gets its own copy and the cached bytes stay as built. Data that does not
// read as a whole packed mesh loads nothing.
std::unique_ptr<NavigationSystem::Mesh> NavigationSystem::LoadMesh(const std::vector<uint8_t>& data) {
  PackedHeader header{};
  if (data.size() < sizeof header) return nullptr;
  std::memcpy(&header, data.data(), sizeof header);
  if (header.tag != kPackedTag || header.tileCount < 1 || header.tileCount > header.params.maxTiles)
    return nullptr;
  auto mesh = std::make_unique<Mesh>();
  mesh->navMesh.reset(dtAllocNavMesh());
  if (!mesh->navMesh || !Ok(mesh->navMesh->init(&header.params))) return nullptr;
  size_t at = sizeof header;
  for (int i = 0; i < header.tileCount; ++i) {
    int32_t size = 0;
    if (data.size() - at < sizeof size) return nullptr;
    std::memcpy(&size, data.data() + at, sizeof size);
    at += sizeof size;
    if (size <= 0 || static_cast<size_t>(size) > data.size() - at) return nullptr;
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::memcpy(copy, data.data() + at, static_cast<size_t>(size));
    if (!Ok(mesh->navMesh->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);  // the mesh owns a tile's data only once it is added
      return nullptr;
    }
    at += std::min(Padded(static_cast<size_t>(size)), data.size() - at);
  }
  if (at != data.size()) return nullptr;
  mesh->query.reset(dtAllocNavMeshQuery());
  if (!mesh->query || !Ok(mesh->query->init(mesh->navMesh.get(), 2048))) return nullptr;
  mesh->filter.setIncludeFlags(kWalkableFlag);
  mesh->filter.setExcludeFlags(0);
  const dtNavMesh& navMesh = *mesh->navMesh;
  for (int i = 0; i < navMesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = navMesh.getTile(i);
    if (tile && tile->header) mesh->polygons += tile->header->polyCount;
  }
  return mesh;
}

void NavigationSystem::Scan() {
  ++scanCount_;
  mesh_.reset();
  lastSource_ = MeshSource::None;

  TriangleSoup soup;
  for (BoxCollider* box : engine_.GetScene().FindObjectsByType<BoxCollider>()) {
    // Enabled and active is enough: a level rescans while it is being created,
    // before its own colliders have woken.
    if (!box->enabled() || !box->gameObject().ActiveInHierarchy() || box->isTrigger) continue;
    const int layer = box->gameObject().layer();
    if (!walkableLayers.Contains(layer)) continue;
    soup.AddBox(*box, wallLayers.Contains(layer) ? std::max(wallMargin, 0.0f) : 0.0f);
  }
  if (soup.tris.empty()) return;

  const rcConfig cfg = BuildConfig(soup, agent);
  const Tiling tiling = TilingFor(cfg, tileCells);
  const uint64_t key = BuildKey(soup, cfg, tiling, agent);
  NavMeshCache::Source from = NavMeshCache::Source::Miss;
  if (const std::vector<uint8_t>* cached = cache_.Find(key, from)) {
    mesh_ = LoadMesh(*cached);
    if (mesh_) {
      lastSource_ = from == NavMeshCache::Source::Memory ? MeshSource::Memory : MeshSource::Disk;
      return;
    }
    Log::Warning("navigation: a cached mesh did not load; building it again");
  }
  std::vector<uint8_t> data = BuildMeshData(soup, cfg, tiling, agent);
  if (data.empty()) return;
  mesh_ = LoadMesh(data);
  if (!mesh_) {
    Log::Error("navigation: Detour refused the mesh of " + std::to_string(tiling.Count()) +
               " tiles (more tiles and polygons than its references tell apart?)");
    return;
  }
  lastSource_ = MeshSource::Built;
  cache_.Store(key, std::move(data));
}

bool NavigationSystem::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  corners.clear();
  if (!mesh_) return false;
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  float start[3];
  float end[3];
  if (!mesh_->Nearest(from, kPathHalfExtents, startRef, start)) return false;
  if (!mesh_->Nearest(to, kPathHalfExtents, endRef, end)) return false;

  std::array<dtPolyRef, kMaxPathPolys> polys{};
  int polyCount = 0;
  // Yields the chain of polygons to cross, not points; findStraightPath below pulls a line taut
  // through it to get the corners.
  if (!Ok(mesh_->query->findPath(startRef, endRef, start, end, &mesh_->filter, polys.data(), &polyCount,
                                 kMaxPathPolys)) ||
      polyCount == 0) {
    return false;
  }
  // A partial path ends on the polygon nearest the goal: aim at the goal's
  // nearest point on that polygon rather than at the unreachable goal.
  float goal[3] = {end[0], end[1], end[2]};
  if (polys[static_cast<size_t>(polyCount - 1)] != endRef) {
    bool overPoly = false;
    mesh_->query->closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], end, goal, &overPoly);
  }

  std::array<float, kMaxCorners * 3> straight{};
  int cornerCount = 0;
  // The corners include both ends; if start and goal coincide there is just one, which is why
  // callers cannot count on a second.
  if (!Ok(mesh_->query->findStraightPath(start, goal, polys.data(), polyCount, straight.data(), nullptr,
                                         nullptr, &cornerCount, kMaxCorners)) ||
      cornerCount == 0) {
    return false;
  }
  corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    const size_t k = static_cast<size_t>(i) * 3;
    corners.emplace_back(straight[k], straight[k + 1], straight[k + 2]);
  }
  return true;
}

void NavigationSystem::Join(NavMeshAgent& member) {
  if (std::find(agents_.begin(), agents_.end(), &member) == agents_.end()) agents_.push_back(&member);
}

void NavigationSystem::Leave(NavMeshAgent& member) {
  const auto it = std::find(agents_.begin(), agents_.end(), &member);
  if (it != agents_.end()) agents_.erase(it);
}

// Searches wider than FindPath does: a point 4 m beside the mesh is found here but refused there,
// so pass on the returned point. onMesh is left unchanged on failure.
bool NavigationSystem::ClosestPoint(Vector3 p, Vector3& onMesh) const {
  if (!mesh_) return false;
  dtPolyRef ref = 0;
  float point[3];
  if (!mesh_->Nearest(p, kClosestHalfExtents, ref, point)) return false;
  onMesh = {point[0], point[1], point[2]};
  return true;
}

}  // namespace engine
