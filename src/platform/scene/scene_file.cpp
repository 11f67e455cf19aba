/*
 * Loads a scene in two steps: Read parses the scene file and the shared files it instances, and
 * Build turns that document into scene objects. SceneFileBuilder walks the JSON depth first,
 * adding objects and components, noting errors and going on, so one load can report many mistakes.
 * An instance's overrides are queued before its tree is read, and ReadComponent takes them up by
 * object path. References wait in a deferred list until the whole tree stands. Any new error makes
 * Build free the roots it added. Discover runs the same Build on a throwaway scene to learn which
 * assets it asks for.
 */
#include "platform/scene/scene_file.h"

#include <algorithm>
#include <deque>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"
#include "platform/storage/files.h"

namespace sp {

namespace {

// Returns the parsed document, or nullopt with the reason in *error when a pointer was given.
std::optional<nlohmann::json> ParseFile(const std::string& path, std::string* error) {
  auto text = Files::ReadText(path);  // close-on-exec, like every file the game opens
  if (!text) {
    if (error) *error = fmt::format("{}: no such scene file", path);
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad text comes back as a discarded value instead of
  // a throw.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = fmt::format("{}: not valid JSON", path);
    return std::nullopt;
  }
  return doc;
}

// Judges the written path alone, without touching the disk. Whole parts are compared, so
// "a/../b.json" is refused while "a..b.json" passes.
bool InsideScenes(const std::string& relative) {
  const std::filesystem::path p(relative);
  if (relative.empty() || p.is_absolute()) return false;
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

// Reads each file the object lists instance, once, and the files those instance in turn.
void ReadInstanced(const nlohmann::json& objects, const std::string& scenesDir, SceneDocument& out) {
  if (!objects.is_array()) return;
  for (const auto& o : objects) {
    if (!o.is_object()) continue;
    // The map is keyed by the path exactly as written, so a file instanced from ten places is
    // parsed once.
    if (auto it = o.find("instance"); it != o.end() && it->is_string() && !out.instanced.contains(it->get<std::string>())) {
      const std::string relative = it->get<std::string>();
      out.instanced[relative];  // there before it is read, so a file that instances itself is read once
      SceneDocument::Shared shared;
      shared.path = scenesDir + "/" + relative;
      if (!InsideScenes(relative)) shared.error = fmt::format("\"{}\" is not a path inside assets/scenes/", relative);
      else if (auto doc = ParseFile(shared.path, &shared.error)) shared.doc = std::make_shared<const nlohmann::json>(std::move(*doc));
      // Taken before the move below empties `shared`; it also keeps the tree alive while the
      // recursion adds entries to the map.
      const auto doc = shared.doc;
      out.instanced[relative] = std::move(shared);
      if (doc && doc->is_object() && doc->contains("objects")) ReadInstanced(doc->at("objects"), scenesDir, out);
    }
    // Runs for instance entries too. One with "children" is wrong, but that is left for the build
    // to report.
    if (auto it = o.find("children"); it != o.end()) ReadInstanced(*it, scenesDir, out);
  }
}

}  // namespace

std::optional<SceneDocument> SceneFile::Read(const std::string& path, std::string* error) {
  auto root = ParseFile(path, error);
  if (!root) return std::nullopt;
  SceneDocument doc;
  doc.root = std::move(*root);
  // Shared files are named from the scenes folder, which holds every scene file.
  std::string scenesDir = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent folder. Without the dot, "hud.json" would become "/hud.json",
  // at the root of the disk.
  if (scenesDir.empty()) scenesDir = ".";
  if (doc.root.is_object() && doc.root.contains("objects")) ReadInstanced(doc.root["objects"], scenesDir, doc);
  return doc;
}

// The state of one Build call. It holds references to the document, scene and error list, and its
// overrides point into the document's JSON, so all of these must outlive it.
struct SceneFileBuilder {
  // Where the objects being read are written: the scene file, or a shared file it instances.
  struct Source {
    std::string file;
    // Null for the scene file itself; for a shared file, how its paths map to the place its copy
    // has.
    const PathRemap* remap{nullptr};
    std::vector<std::string> chain{};  // the shared files instanced on the way here, outermost first
  };
  // Field values an instance entry sets on an object of its copy.
  struct Override {
    std::string key;  // the object path below the instance root, as written
    const ComponentType* type{nullptr};
    const nlohmann::json* fields{nullptr};
    FieldReader at{};  // the host's terms; `field` is where the override is written
    // Set once a component takes the override. ReadInstance reports those still unset after its
    // tree is built.
    bool used{false};
  };

  const SceneDocument& doc;
  Scene& scene;
  std::vector<std::string>& errors;
  // Run by Build after the last object is read, so a reference may name an object that comes later
  // in the file.
  std::vector<std::function<void(const FieldReader::Resolver&)>> deferred{};
  std::deque<PathRemap> remaps{};     // deques: readers and the index below point into them
  std::deque<Override> overrides{};
  std::unordered_map<std::string, std::vector<Override*>> overridesAt{};  // by object path in the scene, outermost host first

  // Leaves `component` and `field` to the caller, which sets them as it goes so that messages name
  // the right spot.
  FieldReader Reader(const std::string& objectPath, const Source& src) {
    FieldReader r;
    r.file = src.file;
    r.objectPath = objectPath;
    r.errors = &errors;
    r.deferred = &deferred;
    r.remap = src.remap;
    return r;
  }

  void ReadTransform(const nlohmann::json& j, SceneObject& o, FieldReader& r) {
    // Each key sets `field` before its value is read, so an error names that key. A missing key or
    // a failed read leaves that part of the transform as it was, which lets an instance entry
    // replace only what it states.
    Vector3 v{0};
    if (j.contains("position") && (r.field = "position", ReadValue(j["position"], v, r))) o.transform().setLocalPosition(v);
    if (j.contains("euler") && (r.field = "euler", ReadValue(j["euler"], v, r))) o.transform().setLocalEulerAngles(v);
    if (j.contains("scale") && (r.field = "scale", ReadValue(j["scale"], v, r))) o.transform().setLocalScale(v);
    r.field.clear();
  }

  // "active", "layer" and the transform; `instance`: the keys an instance entry may set on its root.
  void ReadSettings(const nlohmann::json& j, SceneObject& o, FieldReader& r, bool instance) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      r.field = k;
      // Read elsewhere: the name by the caller, the rest by ReadTransform below. They are skipped
      // here so that they don't count as unknown keys.
      if (k == "name" || k == "position" || k == "euler" || k == "scale") continue;
      if (!instance && (k == "components" || k == "nodes" || k == "children")) continue;
      if (instance && (k == "instance" || k == "override")) continue;
      if (k == "active") {
        bool a = true;
        if (ReadValue(it.value(), a, r)) o.m_activeSelf = a;
      } else if (k == "layer") {
        int layer = 0;
        if (ReadValue(it.value(), layer, r)) {
          // 0 and 31 are accepted; -1 or 32 is reported and the layer stays unchanged.
          if (layer < 0 || layer > 31) r.Error("a layer is 0 to 31");
          else o.setLayer(layer);
        }
      } else if (instance) {
        r.Error("an instance takes only \"instance\", \"name\", \"override\", \"active\", \"layer\", \"position\", \"euler\" and "
                "\"scale\"; change the rest in the shared file, or override its fields");
      } else {
        r.Error("unknown object key");
      }
    }
    r.field.clear();
    ReadTransform(j, o, r);
  }

  void ReadField(Component& c, const ComponentType& t, const std::string& name, const nlohmann::json& value, FieldReader& r) {
    // "enabled" is set on the component itself and is not looked up in the field table, so it is
    // handled before the lookup.
    if (name == "enabled") {
      bool e = true;
      if (ReadValue(value, e, r)) c.setEnabled(e);
      return;
    }
    const auto* f = t.fields.Find(name);
    if (!f) r.Error("unknown field");
    else f->read(c, value, r);
  }

  void ReadComponent(const nlohmann::json& j, SceneObject& o, const std::string& path, const Source& src) {
    FieldReader r = Reader(path, src);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      r.Error("a component needs a \"type\" name");
      return;
    }
    const std::string type = j["type"].get<std::string>();
    const ComponentType* t = ComponentRegistry::instance().Find(type);
    if (!t) {
      r.Error(fmt::format("unknown component type \"{}\"", type));
      return;
    }
    r.component = type;
    // Added before its fields are read. If a field then fails, the component stays until Build
    // frees the whole tree.
    Component* c = t->add(o);
    std::vector<Override*> set;  // on this component, outermost host first
    // An override already used is passed over, so with two Image components on one object the
    // first takes it and the second keeps the file's values.
    if (auto at = overridesAt.empty() ? overridesAt.end() : overridesAt.find(path); at != overridesAt.end())
      for (Override* ov : at->second)
        if (!ov->used && ov->type == t) set.push_back(ov);
    // Each field is read once, from the outermost place that sets it, so its references stay put.
    auto overridden = [&set](const std::string& name, size_t from) {
      // Looks only at the first `from` overrides, the ones further out. Passing set.size() asks
      // about all of them.
      for (size_t i = 0; i < from; ++i)
        if (set[i]->fields->contains(name)) return true;
      return false;
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
      // A value that an override replaces is never read at all; reading it could queue a reference
      // that is resolved later.
      if (it.key() == "type" || overridden(it.key(), set.size())) continue;
      r.field = it.key();
      ReadField(*c, *t, it.key(), it.value(), r);
    }
    // Say the outer host sets m_color, and the inner one m_color and enabled. The first pass
    // writes the outer m_color; the second skips m_color and writes only enabled.
    for (size_t i = 0; i < set.size(); ++i) {
      set[i]->used = true;
      // A copy of the host's reader, so paths in the value are taken in the host's terms and
      // errors point at the override. The field grows from "override[Stars/Star0].Image" to
      // "override[Stars/Star0].Image.m_color".
      FieldReader at = set[i]->at;
      const std::string written = at.field;
      for (auto it = set[i]->fields->begin(); it != set[i]->fields->end(); ++it) {
        if (overridden(it.key(), i)) continue;
        at.field = written + "." + it.key();
        ReadField(*c, *t, it.key(), it.value(), at);
      }
    }
  }

  // Components for the nodes a model built under the object: [{"path": "Cushion/Body", "components": [...]}].
  // `assetFailed`: an asset of this object's components did not load, so its model may have no nodes.
  void ReadNodes(const nlohmann::json& nodes, SceneObject& o, const std::string& path, FieldReader& r, bool assetFailed, const Source& src) {
    static constexpr const char* kShape = "expected {\"path\": \"Node/Path\", \"components\": [...]}";
    r.field = "nodes";
    if (!nodes.is_array()) {
      r.Error("expected an array of nodes");
      r.field.clear();
      return;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      const nlohmann::json& n = nodes[i];
      r.field = fmt::format("nodes[{}]", i);
      if (!n.is_object() || !n.contains("path") || !n["path"].is_string()) {
        r.Error(kShape);
        continue;
      }
      bool shaped = true;
      // Goes through all the keys, so several unknown ones in a node are all reported.
      for (auto it = n.begin(); it != n.end(); ++it)
        if (it.key() != "path" && it.key() != "components") shaped = r.Error(fmt::format("unknown node key \"{}\"; {}", it.key(), kShape));
      if (n.contains("components") && !n["components"].is_array()) shaped = r.Error(kShape);
      if (!shaped) continue;
      const std::string nodePath = n["path"].get<std::string>();
      // An empty path never means the object itself; it ends in one of the two "no node" cases
      // below.
      Transform* node = nodePath.empty() ? nullptr : o.transform().Find(nodePath);
      if (!node && assetFailed) {
        // The missing model was logged already; the scene goes on without the node's components.
        Log::Warning("{}: no node \"{}\" because the model did not load; its components are left out", r.Where(), nodePath);
        continue;
      }
      if (!node) {
        r.Error(fmt::format("the model has no node \"{}\" below this object", nodePath));
        continue;
      }
      // A node without components is allowed, and its path is still checked. The node's path is
      // joined to the object's, "Sofa" and "Cushion/Body" giving "Sofa/Cushion/Body", so overrides
      // can reach these components too.
      if (n.contains("components"))
        for (auto& c : n["components"]) ReadComponent(c, node->sceneObject(), path + "/" + nodePath, src);
    }
    r.field.clear();
  }

  // `rename`: the name an instance entry gives the root of its shared file.
  SceneObject* ReadObject(const nlohmann::json& j, SceneObject* parent, const std::string& parentPath, size_t index, const Source& src,
                          const std::string* rename = nullptr) {
    // Instances branch off before a name is chosen, as theirs may come from the shared file.
    if (j.is_object() && j.contains("instance")) return ReadInstance(j, parent, parentPath, index, src, rename);
    // Stands in for a missing name in messages: the third entry of a list is "#2".
    std::string name = fmt::format("#{}", index);
    if (rename) name = *rename;
    else if (j.is_object() && j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    FieldReader r = Reader(path, src);
    if (!j.is_object()) {
      r.Error("an object must be a JSON object");
      return nullptr;
    }
    if (!j.contains("name")) r.Error("an object needs a \"name\"");
    SceneObject* o = parent ? SceneObject::CreateDetached(name, *parent) : SceneObject::CreateDetached(name, scene);
    ReadSettings(j, *o, r, false);
    // Compared with the count after the components are read, to tell whether an asset failed in
    // between.
    const uint64_t failuresBefore = Assets::failuresOnThisThread();
    if (j.contains("components")) {
      if (!j["components"].is_array()) r.field = "components", r.Error("expected an array");
      else for (auto& c : j["components"]) ReadComponent(c, *o, path, src);
    }
    // Must follow the components, since a model among them builds the nodes looked up here. It
    // comes before the children, so their failed assets don't count against this object.
    if (j.contains("nodes")) ReadNodes(j["nodes"], *o, path, r, Assets::failuresOnThisThread() != failuresBefore, src);
    if (j.contains("children")) {
      // A child that returns null needs no handling here, since its error is already in the list.
      if (!j["children"].is_array()) r.field = "children", r.Error("expected an array");
      else for (size_t i = 0; i < j["children"].size(); ++i) ReadObject(j["children"][i], o, path, i, src);
    }
    return o;
  }

  // {"instance": "screens/hud.json", "name": ..., "override": {...}}: the shared file's tree, placed here.
  SceneObject* ReadInstance(const nlohmann::json& j, SceneObject* parent, const std::string& parentPath, size_t index, const Source& src,
                            const std::string* rename) {
    const nlohmann::json& file = j["instance"];
    // The lookups down to `root` only gather what is there. Problems are reported further down,
    // once the name and path that the messages need are known.
    const SceneDocument::Shared* shared = nullptr;
    if (file.is_string())
      if (auto it = doc.instanced.find(file.get<std::string>()); it != doc.instanced.end()) shared = &it->second;
    const nlohmann::json* root = nullptr;
    if (shared && shared->doc && shared->doc->is_object() && shared->doc->contains("objects") && shared->doc->at("objects").is_array() &&
        shared->doc->at("objects").size() == 1 && shared->doc->at("objects")[0].is_object() && shared->doc->at("objects")[0].contains("name") &&
        shared->doc->at("objects")[0]["name"].is_string())
      root = &shared->doc->at("objects")[0];

    // The name comes from the first of these that exists: the outer instance's, this entry's own,
    // the shared root's, then the index.
    std::string name = fmt::format("#{}", index);
    if (rename) name = *rename;
    else if (j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
    else if (root) name = (*root)["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    FieldReader r = Reader(path, src);
    r.field = "instance";
    auto fail = [&r](const std::string& what) -> SceneObject* {
      r.Error(what);
      return nullptr;
    };
    if (!file.is_string()) return fail("expected the path of a shared file under assets/scenes/");
    const std::string relative = file.get<std::string>();
    if (!shared) return fail(fmt::format("the shared file \"{}\" was not read with the scene", relative));
    if (!shared->doc) return fail(fmt::format("the shared file cannot be read: {}", shared->error));
    // Stops what would be endless recursion. With a.json and b.json in the chain and a.json asked
    // for again, the message shows "a.json -> b.json -> a.json". Using a file twice side by side
    // is fine, as the chain holds only the files above this one.
    if (auto again = std::find(src.chain.begin(), src.chain.end(), relative); again != src.chain.end()) {
      std::string loop;
      for (auto it = again; it != src.chain.end(); ++it) loop += *it + " -> ";
      return fail(fmt::format("\"{}\" instances itself ({}{})", relative, loop, relative));
    }
    if (!root) return fail(fmt::format("{}: a shared file holds {{\"objects\": [one object with a \"name\"]}}", shared->path));
    for (auto it = shared->doc->begin(); it != shared->doc->end(); ++it)
      if (it.key() != "objects") return fail(fmt::format("{}: unknown top-level key \"{}\"", shared->path, it.key()));
    r.field = "name";
    if (j.contains("name") && !j["name"].is_string()) return fail("expected a string");

    // Marks this entry's own share of the queue. Instances nested in the tree add theirs after
    // `last` and check those themselves.
    const size_t first = overrides.size();
    // Has to come before ReadObject, because components look for their overrides while they are
    // being read.
    if (j.contains("override")) ReadOverrides(j["override"], path, r);
    const size_t last = overrides.size();
    // Links the shared root's own name to the path of this copy, with the host's remap behind it.
    // A root "LevelEnd" placed at "Canvas/End" has its "LevelEnd/Stars" lead to
    // "Canvas/End/Stars".
    Source inner{shared->path, &remaps.emplace_back(PathRemap{(*root)["name"].get<std::string>(), path, src.remap}), src.chain};
    inner.chain.push_back(relative);
    // Gets the same parent path and index plus the chosen name, so the object lands on exactly
    // `path`, the one the overrides were filed under. This holds even when the shared root is
    // itself an instance.
    SceneObject* o = ReadObject(*root, parent, parentPath, index, inner, &name);
    if (!o) return nullptr;
    // Comes after the tree is built, so the host's settings replace those the shared file gave its
    // root.
    ReadSettings(j, *o, r, true);
    std::vector<std::string> missing;
    for (size_t i = first; i < last; ++i) {
      Override& ov = overrides[i];
      if (ov.used) continue;
      FieldReader at = ov.at;
      // Tells a wrong object path from a missing component. A wrong path is reported once, even if
      // several components are overridden there.
      if (!ov.key.empty() && !o->transform().Find(ov.key)) {
        if (std::find(missing.begin(), missing.end(), ov.key) != missing.end()) continue;
        missing.push_back(ov.key);
        at.field = fmt::format("override[{}]", ov.key);
        at.Error(fmt::format("no object \"{}\" below the instance root", ov.key));
      } else {
        const std::string object = ov.key.empty() ? std::string("the instance root") : fmt::format("the object \"{}\"", ov.key);
        at.Error(fmt::format("{} has no {} component", object, ov.type->name));
      }
    }
    return o;
  }

  // {"Path/Below": {"Component": {"field": value}}}, checked against the component types now and
  // against the copy once it is built.
  void ReadOverrides(const nlohmann::json& all, const std::string& placed, const FieldReader& host) {
    static constexpr const char* kShape = "expected {\"Object/Path\": {\"Component\": {\"field\": value}}}";
    FieldReader r = host;
    r.field = "override";
    if (!all.is_object()) {
      r.Error(kShape);
      return;
    }
    for (auto o = all.begin(); o != all.end(); ++o) {
      r.field = fmt::format("override[{}]", o.key());
      if (!o.value().is_object()) {
        r.Error(kShape);
        continue;
      }
      // Key "Stars/Star0" on an instance at "Canvas/LevelEnd" is filed under
      // "Canvas/LevelEnd/Stars/Star0".
      const std::string objectPath = o.key().empty() ? placed : placed + "/" + o.key();
      for (auto c = o.value().begin(); c != o.value().end(); ++c) {
        r.field = fmt::format("override[{}].{}", o.key(), c.key());
        const ComponentType* t = ComponentRegistry::instance().Find(c.key());
        if (!t) {
          r.Error(fmt::format("unknown component type \"{}\"", c.key()));
          continue;
        }
        if (!c.value().is_object()) {
          r.Error(kShape);
          continue;
        }
        bool known = true;
        for (auto f = c.value().begin(); f != c.value().end(); ++f) {
          if (f.key() == "enabled" || t->fields.Find(f.key())) continue;
          // A copy, so that `r` keeps the component's field text for the entry stored below.
          FieldReader at = r;
          at.field += "." + f.key();
          known = at.Error("unknown field");
        }
        // One unknown field drops the component's whole override. It is never queued, so
        // ReadInstance doesn't report it a second time as unused.
        if (!known) continue;
        overrides.push_back({o.key(), t, &c.value(), r, false});
        // A host files its overrides before the tree below it is read, so an outer host's come
        // ahead of an inner one's for the same path. ReadComponent relies on this order to let the
        // outermost win.
        overridesAt[objectPath].push_back(&overrides.back());
      }
    }
  }
};

bool SceneFile::Build(const SceneDocument& doc, const std::string& file, Scene& scene, std::vector<std::string>& errors) {
  // The caller's list may already hold errors, so success means that none were added, not that the
  // list is empty.
  const size_t errorsBefore = errors.size();
  const size_t rootsBefore = scene.roots().size();
  const nlohmann::json& root = doc.root;
  SceneFileBuilder b{doc, scene, errors};
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    errors.push_back(fmt::format("{}: a scene file holds {{\"objects\": [...]}}", file));
    return false;
  }
  // An unknown key fails the load, but the objects are still built so that their errors show up in
  // the same run.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "objects") errors.push_back(fmt::format("{}: unknown top-level key \"{}\"", file, it.key()));
  const SceneFileBuilder::Source source{file};
  for (size_t i = 0; i < root["objects"].size(); ++i) b.ReadObject(root["objects"][i], nullptr, "", i, source);
  const FieldReader::Resolver resolve = [&scene](const std::string& path) { return scene.Find(path); };
  // Unresolved targets can add errors here, so the success test has to come after this loop.
  for (auto& d : b.deferred) d(resolve);
  if (errors.size() == errorsBefore) return true;
  // Nothing was active yet, so no handler has run; just free what was built.
  while (scene.roots().size() > rootsBefore) SceneObject::DestroyNow(scene.roots().back().get());
  return false;
}

// The build's result is ignored: a scene with errors still gives the assets it asked for before it
// was freed.
Assets::Prefetch SceneFile::Discover(const SceneDocument& doc, const std::string& file) {
  Assets::Prefetch prefetch;
  Scene unseen("");
  std::vector<std::string> ignored;  // the real build reports them
  // Collecting is on only around the build and is switched off right after it, so it doesn't
  // affect later loads.
  Assets::CollectInto(&prefetch);
  Build(doc, file, unseen, ignored);
  Assets::CollectInto(nullptr);
  // A failed build has already freed its objects; a successful one leaves them for this call.
  unseen.DestroyAll();
  return prefetch;
}

}  // namespace sp
