#pragma once
// Bringing offline objects into the tree. Commands ask the global signal broadcaster; its
// listeners do the loading. The platform registers one listener when the broadcaster is first
// made: it loads each requested record whose parent is loaded (OfflineTransfer.h).
#include <functional>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "platform/common/Vector.h"
#include "platform/database/ObjectId.h"

namespace Veltrane {

class ZelSignalBroadcaster {
public:
    typedef boost::shared_ptr<ZelSignalBroadcaster> Ptr;
    typedef boost::shared_ptr<Common::VectorInterface<Ostrel::ObjectId>> IdListPtr;
    typedef std::function<void(const Ostrel::ObjectId& rootId, const IdListPtr& ids, bool report)> Listener;

    // The one broadcaster of the process (never null here).
    static Ptr GetGlobalBroadcaster();

    int AddInstantiationListener(Listener listener);
    void RemoveInstantiationListener(int token);
    // Hands the request to every listener, in the order added; while they run the ids count as
    // tracked (InstantiationTracker).
    void NotifyRequestObjectsInstantiated(const Ostrel::ObjectId& rootId, const IdListPtr& ids, bool report);

    // The requests made so far (for hosts and tests).
    struct Request {
        Ostrel::ObjectId rootId;
        std::vector<Ostrel::ObjectId> ids;
        bool report;
    };
    const std::vector<Request>& GetRequests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<Request> requests_;
    int nextToken_ = 1;
};

// Whether an id is being instantiated by a request that has not finished.
class InstantiationTracker {
public:
    bool CheckTrackingInstance(const Ostrel::ObjectId& id) const;
};

} // namespace Veltrane
