/*
 * Turns a JSON document into a tree of scene objects in two passes. The first walks the tree depth
 * first, creating each object and then its components, while work that needs a finished tree waits
 * in a shared deferred list. The second runs that list, so a reference may point at an object
 * further down the file. Errors collect in one list without stopping the walk, and a build that
 * added one frees the roots it made. Discover runs the same build on a throwaway scene to learn
 * which assets are asked for.
 */
#include "platform/scene/scene_file.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"

namespace sp {

// An empty file does open, so it is reported as invalid JSON; the "no such scene file" message
// covers a failed open.
std::optional<nlohmann::json> SceneFile::Read(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: no such scene file", path);
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = fmt::format("{}: not valid JSON", path);
    return std::nullopt;
  }
  return doc;
}

// The readers made here point at errors and deferred, so the builder has to outlive them.
struct SceneFileBuilder {
  std::string file;
  Scene& scene;
  std::vector<std::string>& errors;
  std::vector<std::function<void(const FieldReader::Resolver&)>> deferred;

  FieldReader Reader(const std::string& objectPath) {
    FieldReader r;
    r.file = file;
    r.objectPath = objectPath;
    r.errors = &errors;
    r.deferred = &deferred;
    return r;
  }

  void ReadTransform(const nlohmann::json& j, SceneObject& o, FieldReader& r) {
    Vector3 v{0};
    // The comma sets r.field before ReadValue runs, so an error names the right key. A failed read
    // skips the setter and leaves that part of the transform alone.
    if (j.contains("position") && (r.field = "position", ReadValue(j["position"], v, r))) o.transform().setLocalPosition(v);
    if (j.contains("euler") && (r.field = "euler", ReadValue(j["euler"], v, r))) o.transform().setLocalEulerAngles(v);
    if (j.contains("scale") && (r.field = "scale", ReadValue(j["scale"], v, r))) o.transform().setLocalScale(v);
    r.field.clear();
  }

  void ReadComponent(const nlohmann::json& j, SceneObject& o, const std::string& path) {
    FieldReader r = Reader(path);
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
    Component* c = t->add(o);
    // nlohmann::json keeps keys sorted, so fields are read alphabetically, not in file order. A
    // bad field does not end the loop, so one load reports the others too.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "type") continue;
      r.field = it.key();
      // Handled ahead of the field table, so a described field called "enabled" would not be
      // reached.
      if (it.key() == "enabled") {
        bool e = true;
        if (ReadValue(it.value(), e, r)) c->setEnabled(e);
        continue;
      }
      const auto* f = t->fields.Find(it.key());
      if (!f) r.Error("unknown field");
      else f->read(*c, it.value(), r);
    }
  }

  // Components for the nodes a model built under the object: [{"path": "Cushion/Body", "components": [...]}].
  // `assetFailed`: an asset of this object's components did not load, so its model may have no nodes.
  void ReadNodes(const nlohmann::json& nodes, SceneObject& o, const std::string& path, FieldReader& r, bool assetFailed) {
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
      // Relies on Error returning false. The checks run before any component is added, so a
      // misshapen entry adds nothing.
      bool shaped = true;
      for (auto it = n.begin(); it != n.end(); ++it)
        if (it.key() != "path" && it.key() != "components") shaped = r.Error(fmt::format("unknown node key \"{}\"; {}", it.key(), kShape));
      if (n.contains("components") && !n["components"].is_array()) shaped = r.Error(kShape);
      if (!shaped) continue;
      const std::string nodePath = n["path"].get<std::string>();
      // Looked up at once, not deferred, so the components that build the nodes must already be on
      // the object. An empty path counts as a missing node.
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
      // Errors show the node as part of the object path: object "Game/Sofa" with node
      // "Cushion/Body" gives "Game/Sofa/Cushion/Body".
      if (n.contains("components"))
        for (auto& c : n["components"]) ReadComponent(c, node->sceneObject(), path + "/" + nodePath);
    }
    r.field.clear();
  }

  void ReadObject(const nlohmann::json& j, SceneObject* parent, const std::string& parentPath, size_t index) {
    // The index stands in until a name is found, so a nameless third child of "Game" is reported
    // as "Game/#2".
    std::string name = fmt::format("#{}", index);
    if (j.is_object() && j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    FieldReader r = Reader(path);
    if (!j.is_object()) {
      r.Error("an object must be a JSON object");
      return;
    }
    // Goes on after this error, so mistakes deeper in the same object are reported in the same
    // load.
    if (!j.contains("name")) r.Error("an object needs a \"name\"");
    SceneObject* o = parent ? SceneObject::CreateDetached(name, *parent) : SceneObject::CreateDetached(name, scene);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      r.field = k;
      // Left for the fixed order below. This loop follows sorted keys and would meet "children"
      // before "components" and "nodes".
      if (k == "name" || k == "position" || k == "euler" || k == "scale" || k == "components" || k == "nodes" || k == "children") continue;
      if (k == "active") {
        bool a = true;
        // Sets only the flag; SceneManager activates the scene after the whole build has
        // succeeded.
        if (ReadValue(it.value(), a, r)) o->m_activeSelf = a;
      } else if (k == "layer") {
        int layer = 0;
        if (ReadValue(it.value(), layer, r)) {
          if (layer < 0 || layer > 31) r.Error("a layer is 0 to 31");
          else o->setLayer(layer);
        }
      } else {
        r.Error("unknown object key");
      }
    }
    r.field.clear();
    ReadTransform(j, *o, r);
    // Only the change counts: 3 before and 4 after the components means one of their assets
    // failed, and ReadNodes then warns about a missing node instead of failing the load.
    const uint64_t failuresBefore = Assets::failuresOnThisThread();
    if (j.contains("components")) {
      if (!j["components"].is_array()) r.field = "components", r.Error("expected an array");
      else for (auto& c : j["components"]) ReadComponent(c, *o, path);
    }
    // Comes after the components, which build the nodes, and before the children, so a node path
    // cannot reach a child listed in the file.
    if (j.contains("nodes")) ReadNodes(j["nodes"], *o, path, r, Assets::failuresOnThisThread() != failuresBefore);
    if (j.contains("children")) {
      if (!j["children"].is_array()) r.field = "children", r.Error("expected an array");
      else for (size_t i = 0; i < j["children"].size(); ++i) ReadObject(j["children"][i], o, path, i);
    }
  }
};

bool SceneFile::Build(const nlohmann::json& doc, const std::string& file, Scene& scene, std::vector<std::string>& errors) {
  // The caller's list and scene may not be empty, so both are judged by growth. With 2 roots
  // before and 5 after, a failure frees the last three.
  const size_t errorsBefore = errors.size();
  const size_t rootsBefore = scene.roots().size();
  SceneFileBuilder b{file, scene, errors, {}};
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    errors.push_back(fmt::format("{}: a scene file holds {{\"objects\": [...]}}", file));
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") errors.push_back(fmt::format("{}: unknown top-level key \"{}\"", file, it.key()));
  for (size_t i = 0; i < doc["objects"].size(); ++i) b.ReadObject(doc["objects"][i], nullptr, "", i);
  const FieldReader::Resolver resolve = [&scene](const std::string& path) { return scene.Find(path); };
  // Runs even when the walk found errors, so unresolved references join the same report. They can
  // add errors themselves, so the success test has to follow.
  for (auto& d : b.deferred) d(resolve);
  if (errors.size() == errorsBefore) return true;
  // Nothing was active yet, so no handler has run; just free what was built.
  while (scene.roots().size() > rootsBefore) SceneObject::DestroyNow(scene.roots().back().get());
  return false;
}

Assets::Prefetch SceneFile::Discover(const nlohmann::json& doc, const std::string& file) {
  Assets::Prefetch prefetch;
  Scene unseen("");
  std::vector<std::string> ignored;  // the real build reports them
  // The collector points at the local prefetch, so it must be cleared before this function
  // returns.
  Assets::CollectInto(&prefetch);
  // The result is ignored: a document with errors still yields the assets asked for along the way.
  Build(doc, file, unseen, ignored);
  Assets::CollectInto(nullptr);
  unseen.DestroyAll();
  return prefetch;
}

}  // namespace sp
