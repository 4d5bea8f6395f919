#include <Kinetra/impl/SourcesGeneration.h>

#include <Kinetra/INode.h>

namespace JXV::Kinetra {

std::atomic<std::uint64_t> SourcesGeneration::s_count{1};

INode::~INode() { SourcesGeneration::advance(); }

} // namespace JXV::Kinetra
