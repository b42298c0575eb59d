/*
 * Carries out blits and clears directly on render textures and records each as a DrawCommand in
 * one process-wide log. Callers read the log through CommandLog, and it grows until
 * ClearCommandLog is called.
 */
#include "engine/render/Graphics.h"

namespace engine {
namespace {

std::vector<DrawCommand>& Log() {
    static std::vector<DrawCommand> log;
    return log;
}

}  // namespace

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination) {
    destination.CopyFrom(source);
    DrawCommand command;
    // The command keeps plain addresses, so they may be followed only while both textures still
    // exist.
    command.source = &source;
    command.destination = &destination;
    Log().push_back(command);
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass) {
    destination.CopyFrom(source);
    DrawCommand command;
    command.kind = pass < 0 ? DrawCommand::Kind::AllPasses : DrawCommand::Kind::Pass;
    command.source = &source;
    command.destination = &destination;
    command.material = &material;
    // Any negative pass means all passes and is logged as -1, so -3 and -1 leave the same record.
    command.pass = pass < 0 ? -1 : pass;
    Log().push_back(command);
}

void Graphics::Clear(bool clearDepth, bool clearColor, const glm::vec4& color, float depth) {
    RenderTexture* target = RenderTexture::Active();
    if (target == nullptr) target = &RenderTexture::Screen();
    if (clearColor) target->Fill(color);
    DrawCommand command;
    command.kind = DrawCommand::Kind::Clear;
    command.destination = target;
    // A value of -1 marks a part that was not cleared.
    command.clearColor = clearColor ? color : glm::vec4(-1.0f);
    command.clearDepth = clearDepth ? depth : -1.0f;
    Log().push_back(command);
}

const std::vector<DrawCommand>& Graphics::CommandLog() { return Log(); }
void Graphics::ClearCommandLog() { Log().clear(); }

}  // namespace engine
