program Inventory;

{$APPTYPE CONSOLE}

uses
  System.SysUtils,
  Inventory.Items in 'Inventory.Items.pas',
  Inventory.Storage in 'Inventory.Storage.pas',
  Inventory.Reports in 'Inventory.Reports.pas',
  Inventory.Pricing in 'Inventory.Pricing.pas';

procedure Run;
var
  Store: TStorage;
begin
  Store := TStorage.Create;
  try
    Store.Add(TItem.Create('Widget', 3, 2.50));
    Store.Add(TItem.Create('Gadget', 1, 12.00));
    Writeln(TInventoryReport.Summary(Store));
  finally
    Store.Free;
  end;
end;

begin
  Run;
end.
