/*
 * Holds the shared change counters and each thread's log pointer; a node's destructor advances the
 * sources count.
 */
#include <Kinetra/impl/SourcesGeneration.h>

#include <Kinetra/INode.h>

namespace JXV::Kinetra {

std::atomic<std::uint64_t> SourcesGeneration::s_count{1};
std::atomic<std::uint64_t> ValueChanges::s_count{1};
thread_local ValueChanges::Log* ValueChanges::s_log = nullptr;

INode::~INode() { SourcesGeneration::advance(); }

} // namespace JXV::Kinetra
