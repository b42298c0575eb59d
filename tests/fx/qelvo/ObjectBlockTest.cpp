// A layer's build puts its nodes, affectors and render objects end to end in the layer's block;
// anything made later goes to the heap. Either way each object must end exactly once, and a
// block's objects must stay where they were made while the block grows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QelvoFixture.h"
#include "fx/qelvo/ObjectBlock.h"

namespace client::Qelvo::test {
namespace {

struct Counted {
  explicit Counted(int v, std::vector<int>* ended) : value(v), ended_(ended) {}
  ~Counted() { ended_->push_back(value); }
  bool InBlock() const { return inBlock_; }
  void MarkInBlock() { inBlock_ = true; }
  int value;
  double payload[5] = {};

 private:
  std::vector<int>* ended_;
  bool inBlock_ = false;
};

TEST(QelvoObjectBlock, ObjectsLieEndToEndStayPutAsTheBlockGrowsAndEachEndsOnce) {
  std::vector<int> ended;
  {
    ObjectBlock block;
    block.Reserve(4 * sizeof(Counted));
    std::vector<ObjectPtr<Counted>> made;
    for (int i = 0; i < 40; ++i) made.push_back(MakeObject<Counted>(&block, i, &ended));
    made.push_back(MakeObject<Counted>(nullptr, 100, &ended));
    EXPECT_GT(block.ChunkCount(), 1u) << "forty objects do not fit a chunk of four";
    for (int i = 0; i < 40; ++i) {
      EXPECT_TRUE(made[static_cast<size_t>(i)]->InBlock());
      EXPECT_EQ(made[static_cast<size_t>(i)]->value, i) << "a later chunk must not move or overwrite it";
    }
    EXPECT_FALSE(made.back()->InBlock());
    // The first chunk's objects follow each other with no gap between them.
    for (int i = 1; i < 4; ++i) {
      const auto at = reinterpret_cast<std::uintptr_t>(made[static_cast<size_t>(i)].get());
      const auto before = reinterpret_cast<std::uintptr_t>(made[static_cast<size_t>(i - 1)].get());
      EXPECT_EQ(at - before, sizeof(Counted));
    }
    made[3].reset();
    made.back().reset();
    ASSERT_EQ(ended, (std::vector<int>{3, 100}));
    made.clear();
    block.Release();
  }
  EXPECT_EQ(ended.size(), 41u) << "every object ended once, the heap one with delete";
}

class QelvoBlockLayerTest : public QelvoTest {};

TEST_F(QelvoBlockLayerTest, ABuiltLayerMakesItsObjectsInItsBlockAndARenderObjectGivenLaterOnTheHeap) {
  EffectLayer& layer = StillLayer(3);
  layer.JetAffectorEnable = true;
  layer.JetMag = -0.1f;
  layer.RotAffectorEnable = true;
  layer.RotateType = RSTYPE::SIMPLE;
  layer.DeltaRot = 45.0f;
  Start();
  ASSERT_EQ(layer.Nodes().size(), 3u);
  for (const auto& node : layer.Nodes()) {
    EXPECT_TRUE(node->InBlock());
    ASSERT_NE(node->RenderObj, nullptr);
    EXPECT_TRUE(node->RenderObj->InBlock());
    ASSERT_EQ(node->AffectorList.size(), 2u);
    for (const auto& affector : node->AffectorList) {
      EXPECT_TRUE(affector->InBlock());
      EXPECT_EQ(affector->Node, node.get()) << "a node's run of the layer's list holds its own affectors";
    }
    EXPECT_EQ(node->AffectorList[0]->Type, AFFECTORTYPE::RotateAffector);
    EXPECT_EQ(node->AffectorList[1]->Type, AFFECTORTYPE::JetAffector);
  }
  // A node given a new sprite after the build: the block's one ends in place, the new one is
  // the heap's, and it draws as the others do.
  EffectNode& changed = Node(layer, 1);
  changed.SetRenderType(ERenderType::Sprite);
  ASSERT_NE(changed.RenderObj, nullptr);
  EXPECT_FALSE(changed.RenderObj->InBlock());
  layer.AddNodes(3);
  for (int i = 0; i < 3; ++i) Node(layer, i).Velocity = glm::vec3(1.0f, 0.0f, 0.0f);
  for (int frame = 0; frame < 3; ++frame) layer.Tick(0.05f);
  const VertexPool& pool = *layer.GetVertexPool();
  const auto quad = [&](const EffectNode& node) {
    const VertexSegment& s = *node.RenderObj->Vertexsegment;
    std::vector<glm::vec3> corners;
    for (int v = 0; v < 4; ++v) corners.push_back(pool.Vertices[static_cast<size_t>(s.VertStart + v)] - node.Position);
    return corners;
  };
  EXPECT_GT(changed.Position.x, 0.1f) << "the node moved";
  EXPECT_EQ(quad(changed), quad(Node(layer, 0))) << "the same quad about its node as a block-held sprite";
  EXPECT_EQ(quad(Node(layer, 2)), quad(Node(layer, 0)));
}

}  // namespace
}  // namespace client::Qelvo::test
