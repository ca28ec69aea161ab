unit Inventory.Pricing;

interface

uses
  Inventory.Items;

const
  BulkQuantity = 10;
  BulkDiscount = 0.1;

function ApplyDiscount(Price: Currency; Quantity: Integer): Currency;
function PriceOf(const Item: IPriced): Currency;

implementation

function ApplyDiscount(Price: Currency; Quantity: Integer): Currency;
begin
  if Quantity >= BulkQuantity then
    Result := Price * (1 - BulkDiscount)
  else
    Result := Price;
end;

function PriceOf(const Item: IPriced): Currency;
begin
  Result := Item.Price;
end;

end.
