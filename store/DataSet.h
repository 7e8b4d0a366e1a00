#pragma once

// A query component on the one transaction: a commit closes it.
class DataSet
{
public:
    virtual ~DataSet() = default;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};
