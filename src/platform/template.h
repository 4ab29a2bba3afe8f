#pragma once
// A template is a recipe that builds an object tree: the scene builder defines it (name and a
// function that adds components and children to the new root) and hands it to the behaviours
// that spawn copies with Scene::Instantiate. Templates live as long as their scene.

#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

}  // namespace engine
