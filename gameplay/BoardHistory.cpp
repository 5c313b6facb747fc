/*
 * Moves whole steps between a done queue and an undone stack; undo and redo close the open step
 * first, so a half-made gesture counts as finished.
 */
#include "gameplay/BoardHistory.h"

void BoardHistory::record(const HoleChange& change) {
    open_.push_back(change);
}

void BoardHistory::closeStep() {
    // An empty step leaves the redo steps alone.
    if (open_.empty()) return;
    done_.push_back(std::move(open_));
    open_.clear();
    undone_.clear();
    if (done_.size() > kMostSteps) done_.pop_front();
}

const BoardHistory::Step* BoardHistory::undo() {
    closeStep();
    if (done_.empty()) return nullptr;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // Points into undone_, so it holds only until the history next changes.
    return &undone_.back();
}

const BoardHistory::Step* BoardHistory::redo() {
    closeStep();
    if (undone_.empty()) return nullptr;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return &done_.back();
}

void BoardHistory::clear() {
    open_.clear();
    done_.clear();
    undone_.clear();
}

BoardHistory::Step BoardHistory::takeOpen() {
    Step open = std::move(open_);
    open_.clear();
    return open;
}
