#ifndef TESSALINE_SURFACEDATA_COMMENT_NODE_H
#define TESSALINE_SURFACEDATA_COMMENT_NODE_H

// The four Get Comment nodes.

#include <cstdint>

#include "presets/panel_node.h"
#include "surfacedata/comment_store.h"

namespace tessaline {

// What sets the four comment nodes apart besides their store: the server
// name and the panel's labels and types.
struct CommentNodeKind {
  const char *serverName;
  const char *userName;
  const char *nameLabel;     // of the comment name field
  const char *defaultLabel;  // of the default's field
  const char *defaultType;   // its control and data type
};

// Outputs the value that the comment lines of the scene's items give the
// object being shaded (its own lines, or an inheriting line of an
// ancestor), or the node's default elsewhere. The store does the work.
template <class Store, const CommentNodeKind &Kind>
class GetComment final : public PanelNode {
 public:
  static constexpr plexa::ServerDeclaration kServer{Kind.serverName, Kind.userName, "vesk/Tools"};

  GetComment(void *priv, void *context);
  GetComment &operator=(const GetComment &other);

  void Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) override {
    store_.Evaluate(access, output, value);
  }
  LWError NewTime(LWFrame frame, LWTime time) override;
  void *Get(std::uint32_t valueId) override;
  int Set(std::uint32_t valueId, void *value) override;
  int Interface(int version, LWInterface *local, void *serverData) override;
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;

  const Store &store() const { return store_; }

 private:
  plexa::LWNodeUtility utility_;
  Store store_;
};

inline constexpr CommentNodeKind kScalarCommentKind = {"veskGetScalarComment", "Get Scalar Comment",
                                                       "Scalar Comment Name", "Default Scalar",
                                                       "float-env"};
inline constexpr CommentNodeKind kIntegerCommentKind = {
    "veskGetIntegerComment", "Get Integer Comment", "Integer Comment Name", "Default Integer",
    "integer"};
inline constexpr CommentNodeKind kVectorCommentKind = {"veskGetVectorComment", "Get Vector Comment",
                                                       "Vector Comment Name", "Default Vector",
                                                       "float3-env"};
inline constexpr CommentNodeKind kColourCommentKind = {"veskGetColourComment", "Get Colour Comment",
                                                       "Colour Comment Name", "Default Colour",
                                                       "color-env"};

using GetScalarComment = GetComment<ScalarCommentStore, kScalarCommentKind>;
using GetIntegerComment = GetComment<IntegerCommentStore, kIntegerCommentKind>;
using GetVectorComment = GetComment<VectorCommentStore, kVectorCommentKind>;
using GetColourComment = GetComment<ColourCommentStore, kColourCommentKind>;

extern template class GetComment<ScalarCommentStore, kScalarCommentKind>;
extern template class GetComment<IntegerCommentStore, kIntegerCommentKind>;
extern template class GetComment<VectorCommentStore, kVectorCommentKind>;
extern template class GetComment<ColourCommentStore, kColourCommentKind>;

}  // namespace tessaline

#endif
