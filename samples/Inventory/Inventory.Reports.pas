unit Inventory.Reports;

interface

uses
  Inventory.Storage;

type
  TInventoryReport = class
  public
    class function Summary(Store: TStorage): string; static;
  end;

implementation

uses
  System.SysUtils, Inventory.Items;

class function TInventoryReport.Summary(Store: TStorage): string;
var
  I: Integer;
  Total: Currency;
begin
  Total := 0;
  for I := 0 to Store.Count - 1 do
    Total := Total + Store[I].Total;
  Result := Format('%d items, total %m', [Store.Count, Total]);
end;

end.
