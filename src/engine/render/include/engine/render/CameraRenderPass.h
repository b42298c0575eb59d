// The cameras' render, once a frame after the late tick: every enabled camera, in rising depth
// order, runs its components' pre-render hooks, renders its frame (an image of its target's size,
// or the screen's, cleared to its background colour), passes it through the image effects of its
// components in component order and puts the result on its target or the screen.
#pragma once

#include "engine/Event.h"

namespace engine {

class Camera;
class Engine;

class CameraRenderPass {
public:
    // Joins the engine's after-late-update pass; answers the token to leave it with.
    static Event<>::Token Install(Engine& engine);
    static void Uninstall(Engine& engine, Event<>::Token token);
    // One frame of every camera (what the installed pass runs); the frame's draw log starts empty.
    static void RenderAll(Engine& engine);
    static void Render(Camera& camera);
};

}  // namespace engine
