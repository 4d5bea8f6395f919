#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "WORDPROBLEM_ITEM" nodes with an empty problem and default settings; it fetches no service.
class JXV_TESSEL_EXPORT WordProblemItemFactory : public AbstractItemFactory
{
public:
    explicit WordProblemItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~WordProblemItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
