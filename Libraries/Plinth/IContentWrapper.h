// IContentWrapper, an item's reference to one content, with its fallback and chosen variants.
#pragma once

#include <Content/IBasicContent.h>
#include <Content/IContent.h>
#include <Content/IContentRef.h>
#include <Content/IContentRefFactory.h>
#include <Content/IContentRefProvider.h>
#include <Content/IVariantContent.h>

#include <Serialization/ISerializationObject.h>

#include <Core/IChangedSignaler.h>

#include <nod/nod.hpp>

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace JXV::worksheet::model {

// An item's reference to one content: the reference it was chosen by (original) and the one that
// stands in when that does not resolve (fallback), the base content resolved through the chosen
// variant of every variant switch, and the persistent text of the path in use, the chosen variants
// and the fallback copy's file name. It provides its reference in use to the document's
// content-reference bookkeeping.
class IContentWrapper : public virtual serialization::ISerializationObject,
                        public virtual IChangedSignaler,
                        public virtual content::IContentRefProvider
{
public:
    using VariantMap = std::unordered_map<std::string, std::string>;

    ~IContentWrapper() override = default;

    // Takes the other's content path, used variants and fallback file name: at most one change
    // signal. References and factory stay this wrapper's own.
    virtual IContentWrapper& operator=(const IContentWrapper& other) = 0;
    // Equal when none of the three persistent values differs; references are not compared.
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;

    virtual std::string contentPath() const = 0;
    virtual void setContentPath(const std::string& path) = 0;
    virtual const VariantMap& usedVariantIDs() const = 0;
    virtual void setUsedVariantIDs(const VariantMap& variants) = 0;
    // Computed from the base content while one is resolved, else the stored name.
    virtual std::string fallbackFileName() const = 0;
    virtual void setFallbackFileName(const std::string& name) = 0;
    // Kept weakly; may be empty.
    virtual void setContentRefFactory(std::shared_ptr<content::IContentRefFactory> factory) = 0;
    virtual void setContent(std::shared_ptr<content::IContent> content) = 0;

    // Empty when none was set.
    virtual std::shared_ptr<content::IContentRef> originalContentRef() const = 0;
    virtual void setOriginalContentRef(std::shared_ptr<content::IContentRef> reference) = 0;
    virtual void setOriginalContent(std::shared_ptr<content::IContent> content) = 0;
    virtual void setOriginalContent(const QString& path) = 0;
    virtual bool isReferencingUserContent() const = 0;
    // Empty when none was set.
    virtual std::shared_ptr<content::IContentRef> fallbackContentRef() const = 0;
    virtual void setFallbackContentRef(std::shared_ptr<content::IContentRef> reference) = 0;

    // Empty when nothing is resolved or the content has gone.
    virtual std::shared_ptr<content::IBasicContent> baseContent() const = 0;
    virtual nod::connection
    connectBaseContentChanged(const std::function<void(std::shared_ptr<content::IBasicContent>)>& slot) const = 0;

    // The switches of the resolved chain, from the top content down. Index operations throw
    // BaseException for an index not below the count.
    virtual std::size_t variantSwitchCount() const = 0;
    virtual std::shared_ptr<content::IVariantContent> variantSwitch(const std::string& switchID) const = 0;
    virtual std::string variantSwitchID(std::size_t index) const = 0;
    virtual const std::vector<std::string>& variantSwitchIDs() const = 0;
    virtual std::vector<std::string> variantIDs(std::size_t index) const = 0;
    virtual std::vector<std::string> variantIDs(const std::string& switchID) const = 0;
    virtual void setVariant(const std::string& variantID, std::size_t index) = 0;
    virtual void setVariant(const std::string& variantID, const std::string& switchID) = 0;
    virtual void setVariants(const std::vector<std::string>& variantIDs) = 0;
    virtual std::string usedVariantID(const std::string& switchID) const = 0;
    // Sets the used variants without a change signal; both lists have the same length.
    virtual void setVariantData(const std::vector<std::string>& switchIDs, const std::vector<std::string>& variantIDs) = 0;
};

} // namespace JXV::worksheet::model
